#include "window/x11_connection.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "platform/core/quoted.h"

namespace pc::window {
namespace {

std::mutex errorLock;
std::string firstError;
std::atomic<bool> errorSeen{false};

using GetErrorText = int (*)(Display*, int, char*, int);
GetErrorText getErrorText = nullptr;
using SyncDisplay = int (*)(Display*, Bool);
SyncDisplay syncDisplay = nullptr;
std::atomic<Display*> windowDisplay{nullptr};
XErrorHandler otherDisplays = nullptr;
// Set and called on the window's thread.
std::function<void(const std::string&)> whenLost;
XIOErrorHandler otherLostDisplays = nullptr;

int KeepError(Display* display, XErrorEvent* error) {
  if (display != windowDisplay) return otherDisplays ? otherDisplays(display, error) : 0;
  const std::lock_guard<std::mutex> hold(errorLock);
  if (errorSeen) return 0;
  char text[128] = "";
  if (getErrorText != nullptr) getErrorText(display, error->error_code, text, sizeof text);
  char words[256];
  std::snprintf(words, sizeof words,
                "the X server refused a request (%s, request %u.%u, resource 0x%lx)", text,
                static_cast<unsigned>(error->request_code),
                static_cast<unsigned>(error->minor_code), error->resourceid);
  firstError = words;
  errorSeen = true;
  return 0;
}

// Any connection of the window's X server lost while the window is there is the display lost:
// SDL's other connection goes to the same server.
int LoseDisplay(Display* display) {
  if (!whenLost) return otherLostDisplays ? otherLostDisplays(display) : 0;
  const char* name = DisplayString(display);
  whenLost("X server " + Quoted(name != nullptr ? name : ""));
  ::_exit(1);  // never back into Xlib
}

void KeepErrorsOf(Display* display) {
  {
    const std::lock_guard<std::mutex> hold(errorLock);
    windowDisplay = display;
    firstError.clear();
    errorSeen = false;
  }
  // Only the Xlib that SDL loaded for its x11 driver: RTLD_NOLOAD loads nothing new.
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  const auto setErrorHandler = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
  getErrorText = reinterpret_cast<GetErrorText>(::dlsym(xlib, "XGetErrorText"));
  syncDisplay = reinterpret_cast<SyncDisplay>(::dlsym(xlib, "XSync"));
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  const auto setIOErrorHandler =
      reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  // Each window anew: SDL puts back the handlers it found when it quits.
  if (setErrorHandler != nullptr) {
    const XErrorHandler before = setErrorHandler(KeepError);
    if (before != KeepError) otherDisplays = before;
  }
  if (setIOErrorHandler != nullptr) {
    const XIOErrorHandler before = setIOErrorHandler(LoseDisplay);
    if (before != LoseDisplay) otherLostDisplays = before;
  }
  ::dlclose(xlib);  // only the count that NOLOAD took: SDL holds the library
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake < 0) return nullptr;
  KeepErrorsOf(info.info.x11.display);
  return std::unique_ptr<X11Connection>(
      new X11Connection(ConnectionNumber(info.info.x11.display), wake));
}

X11Connection::~X11Connection() {
  ::close(wake_);
}

bool X11Connection::Wait(int timeoutMs) {
  // What the server sent while the window drew has been read into Xlib's queue already:
  // the connection would not show it.
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  pollfd ready[2] = {{connection_, POLLIN, 0}, {wake_, POLLIN, 0}};
  const int count = ::poll(ready, 2, timeoutMs);
  if (ready[1].revents & POLLIN) {
    uint64_t wakes = 0;
    (void)!::read(wake_, &wakes, sizeof wakes);
  }
  SDL_PumpEvents();
  return count > 0;
}

void X11Connection::Wake() {
  const uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void SyncX11() {
  Display* const display = windowDisplay;
  if (display != nullptr && syncDisplay != nullptr) syncDisplay(display, False);
}

void ForgetX11() {
  windowDisplay = nullptr;
}

void WhenX11Lost(std::function<void(const std::string& server)> lost) {
  whenLost = std::move(lost);
}

std::string TakeX11Error() {
  if (!errorSeen) return "";
  const std::lock_guard<std::mutex> hold(errorLock);
  std::string error;
  error.swap(firstError);
  return error;
}

}  // namespace pc::window

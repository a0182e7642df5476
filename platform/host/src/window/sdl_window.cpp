// The windowed run: a thin front end of the player's viewer. SDL's window, renderer and
// event loop stay on the thread that called RunInWindow; the program runs on a thread of its
// own against the viewer's link, sleeping on the machine's real-time clock. SDL's events go
// to the viewer (keys by their position), which acts on its keys and hands the rest to the
// keyboard; the pictures and the display's lines it gives back go to the presenter. A new
// picture wakes the event loop when the viewer says so. When the program has ended, the
// window goes on showing its last screen, blinking as a text screen does, until a key or
// the window's close.
#include "window/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/key_positions.h"
#include "platform/core/machine.h"
#include "platform/core/quoted.h"
#include "platform/host/window.h"
#include "platform/options/moment_link.h"
#include "platform/player/viewer.h"
#include "record/screenshot.h"
#include "window/presenter.h"
#include "window/renderer_presenter.h"
#include "window/scaling.h"
#include "window/steady_sleeper.h"
#include "window/surface_presenter.h"
#include "window/x11_connection.h"

namespace pc {
namespace window {
namespace {

using player::Nanoseconds;
using player::PlayerLink;
using player::ViewerAction;

// SDL's scan codes are the key positions (USB HID usage IDs) that the player's router and the
// machine's keyboard take: the window passes them through as they are.
static_assert(SDL_SCANCODE_A == static_cast<int>(KeyPosition::A));
static_assert(SDL_SCANCODE_RETURN == static_cast<int>(KeyPosition::Enter));
static_assert(SDL_SCANCODE_F1 == static_cast<int>(KeyPosition::F1) && SDL_SCANCODE_F12 == 0x45);
static_assert(SDL_SCANCODE_PRINTSCREEN == static_cast<int>(KeyPosition::PrintScreen));
static_assert(SDL_SCANCODE_PAUSE == static_cast<int>(KeyPosition::Pause));
static_assert(SDL_SCANCODE_KP_ENTER == static_cast<int>(KeyPosition::KeypadEnter));
static_assert(SDL_SCANCODE_INTERNATIONAL1 == static_cast<int>(KeyPosition::International1));
static_assert(SDL_SCANCODE_LCTRL == static_cast<int>(KeyPosition::LeftCtrl));
static_assert(SDL_SCANCODE_RGUI == static_cast<int>(KeyPosition::RightGui));
static_assert(SDL_NUM_SCANCODES <= player::KeyPositionLimit);

player::KeyEvent KeyEventOf(const SDL_KeyboardEvent& key) {
  return {static_cast<uint16_t>(key.keysym.scancode), key.type == SDL_KEYDOWN, key.repeat != 0};
}

// The X server is gone: one line, then what the run's end writes (once the program's run
// has ended), and the process exits with its exit code, never going back into Xlib.
[[noreturn]] void EndForLostDisplay(const WindowOptions& options, const std::string& name,
                                    const std::string& server, bool runEnded) {
  std::cerr << name << ": the display was lost (" << WithoutControls(server) << " is gone)\n";
  if (options.displayFailed) *options.displayFailed = true;
  ::_exit(runEnded && options.displayLost ? options.displayLost() : 1);
}

int NoWindow(const std::string& name, const std::string& cause) {
  // The cause may hold what the environment said, control bytes and all.
  std::cerr << name << ": cannot open a window: "
            << (cause.empty() ? "SDL could not start its video" : WithoutControls(cause))
            << "; run with --headless to play without one\n";
  SDL_Quit();
  return 1;
}

// The video drivers to try and the displays they stand for: the driver asked for in
// SDL_VIDEODRIVER, else those of the displays the environment names. Never SDL's own
// fallbacks, which draw where nobody can see.
struct Displays {
  std::string drivers;  // for SDL_HINT_VIDEODRIVER
  std::string names;    // for the person reading why no window opened
};

Displays DisplaysToTry() {
  Displays displays;
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
    return {asked, "SDL_VIDEODRIVER=" + Quoted(asked)};
  }
  for (const auto& [variable, driver] :
       {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!displays.drivers.empty()) displays.drivers += ',';
    displays.drivers += driver;
    if (!displays.names.empty()) displays.names += " or ";
    displays.names.append(variable).append("=").append(Quoted(value));
  }
  return displays;
}

int RunProgram(const std::string& name, const WindowedProgram& program, PlayerLink& link) {
  try {
    return program(link, link);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 1;
  }
}

// Mesa's software OpenGL (Xvfb, virtual machines) does in a whole core of work what the
// processor does in a few percent of one with the PictureScaler.
bool IsSoftwareOpenGl(const SDL_RendererInfo& info) {
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  if (!name) return false;
  const std::string_view renderer(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// Whether a graphics processor can be reached at all: Mesa and the other OpenGL drivers draw
// on one through a DRI device node (or NVIDIA's own). Without one, OpenGL could only be done
// in software, and starting it merely to find that out costs more than half the window's
// start-up (and most of its memory).
bool GraphicsProcessorReachable() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return ::access("/dev/nvidia0", R_OK | W_OK) == 0;
}

// A renderer that draws on a graphics processor, or null when there is none.
SDL_Renderer* AcceleratedRenderer(SDL_Window* window) {
  if (!GraphicsProcessorReachable()) return nullptr;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
      IsSoftwareOpenGl(info)) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return renderer;
}

// A new surface's memory (shared with the X server) is given its pages in one go: found one
// at a time by the first picture, they cost it more than its scaling and transfer together.
void MakeReady(SDL_Surface* surface) {
#ifdef MADV_POPULATE_WRITE
  const long page = ::sysconf(_SC_PAGESIZE);
  const auto start =
      reinterpret_cast<uintptr_t>(surface->pixels) & ~static_cast<uintptr_t>(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(surface->pixels) +
                   static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
  // Where the kernel cannot (before Linux 5.14), the first picture finds the pages itself.
  (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

// `windowed` keeps the window's size from before full screen. Back from full screen the
// window gets that size again: on an X server without a window manager nothing else would
// tell SDL, which would go on drawing for the size of the whole screen.
void ToggleFullscreen(SDL_Window* window, Size& windowed) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowed.width > 0) SDL_SetWindowSize(window, windowed.width, windowed.height);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

player::ViewerOptions WindowViewer(const WindowOptions& options) {
  player::ViewerOptions viewer;
  viewer.keys = options.keys;
  viewer.seekBack = options.seekBack;
  viewer.openAt = options.openAt;
  for (const auto& [name, what] : options.programKeys) viewer.programKeys.push_back({name, what});
  viewer.endHint = "press a key to close the window";
  return viewer;
}

// One environment variable set for as long as the object lives, then as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) {
      had_ = true;
      before_ = before;
    }
    set_ = ::setenv(name, value, 1) == 0;
  }
  ~ScopedVariable() {
    if (!set_) return;
    if (had_) {
      ::setenv(name_, before_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string before_;
  bool set_ = false;
};

// Whether libdbus would find a session bus: else it tries to start one of its own.
bool SessionBusNamed() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime && *runtime &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// What SDL's start waits for that the window never uses, turned away for that start only
// (the environment is as it was afterwards):
// - Xlib's input method, which SDL opens, first reads and parses the locale's whole table of
//   compose sequences (en_US.UTF-8's: 6,000 lines, some 15 ms). The window takes keys by
//   their position and never text, so it composes nothing: an empty table will do.
// - Where no session bus is to be had, SDL asks libdbus for one all the same, which then
//   tries to start a bus of its own for the X display (dbus-launch --autolaunch): a fork of
//   the whole process and a wait for it before the window even connects, and a daemon left
//   running where dbus-launch is installed, for a bus that would hold none of what SDL looks
//   for on it (the screen saver, input methods). An address that cannot be reached makes
//   libdbus give up at once and SDL go on without it.
class QuickSdlStart {
 public:
  QuickSdlStart() : compose_("XCOMPOSEFILE", "/dev/null") {
    if (!SessionBusNamed()) bus_.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/none");
  }

 private:
  ScopedVariable compose_;
  std::optional<ScopedVariable> bus_;
};

View InitialView(const WindowOptions& options) {
  View view;
  view.scaling = options.scaling;
  view.aspect = options.aspect;
  view.crt = options.crt;
  return view;
}

// The window as the viewer's front end: SDL's events in, pictures and the display's lines out.
class WindowedRun final : public player::FrontEnd {
 public:
  WindowedRun(const WindowOptions& options, const std::string& name, SDL_Window* window,
              Presenter& screen, std::chrono::steady_clock::time_point switchedOn)
      : switchedOn_(switchedOn),
        options_(options),
        name_(name),
        window_(window),
        x11_(X11Connection::Of(window)),
        screen_(screen),
        viewer_(sleeper_, *this, WindowViewer(options)) {}

  int Run(const WindowedProgram& program);
  WindowLooks Looks() const {
    const View view = screen_.view();
    return {view.scaling, view.aspect, view.crt,
            (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0};
  }

  // player::FrontEnd
  void Show(const IndexedPicture& picture) override { screen_.Show(picture); }
  void ShowLines(const std::vector<std::string>& lines, player::OverlayCorner corner) override {
    screen_.SetOverlay(lines, corner);
  }
  void ToggleFullscreen() override { window::ToggleFullscreen(window_, windowed_); }
  void ChangeView(ViewerAction action) override;
  std::string ViewLine() const override {
    return screen_.ShownAs() + (screen_.view().crt ? "  CRT" : "");
  }
  std::string SaveScreenshot(const DisplayState& display, uint64_t retrace) override;
  std::vector<std::string> ShareMoment(uint64_t retrace,
                                       const std::vector<KeyScript::Event>& events) override;
  void Wake() override;

 private:
  bool WaitForEvents(int timeoutMs);
  bool XFailed();
  [[noreturn]] void DisplayLost(const std::string& server);
  void Handle(const SDL_Event& event);
  void UnlessShownBlank();

  std::chrono::steady_clock::time_point switchedOn_;
  const WindowOptions& options_;
  std::string name_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<X11Connection> x11_;  // null off X11
  Size windowed_{};                     // the window's size before full screen
  Presenter& screen_;
  SteadySleeper sleeper_;
  player::Viewer viewer_;
  const std::thread::id windowThread_ = std::this_thread::get_id();
  std::thread worker_;  // the program's
  const Uint32 wakeEvent_ = SDL_RegisterEvents(1);
  std::atomic<bool> wakePending_{false};

  bool quit_ = false;
  bool failed_ = false;  // the X server refused a request: the run ends with exit status 1
  // Until the first picture the window stays as the X server made it: a black screen drawn
  // first would cost a whole picture's transfer (several milliseconds) just before the
  // first picture, which comes within a retrace. Only a program that shows nothing by then
  // gets it.
  bool blanked_ = false;
  Nanoseconds blankAt_{0};
};

void WindowedRun::Wake() {
  if (wakePending_.exchange(true)) return;
  if (x11_) {
    x11_->Wake();
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

bool WindowedRun::WaitForEvents(int timeoutMs) {
  if (!x11_) return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
  const bool any = x11_->Wait(timeoutMs);
  wakePending_ = false;
  return any;
}

// An X protocol error ends the run, said in one line, as a display that cannot be used.
bool WindowedRun::XFailed() {
  if (failed_ || !x11_) return failed_;
  const std::string error = TakeX11Error();
  if (error.empty()) return false;
  std::cerr << name_ << ": " << error << '\n';
  failed_ = quit_ = true;
  viewer_.link().RequestQuit();
  return true;
}

// Called from within Xlib, wherever the window's thread was when it found the server gone:
// the program's run is ended and waited for (its outputs finished) before the run's end is
// written. Only the window's thread can wait for the program's.
void WindowedRun::DisplayLost(const std::string& server) {
  const bool windowThread = std::this_thread::get_id() == windowThread_;
  if (windowThread) {
    viewer_.link().RequestQuit();
    if (worker_.joinable()) worker_.join();
    if (options_.keysPlayed) *options_.keysPlayed = viewer_.KeysPlayed();
    if (options_.looksLeft) *options_.looksLeft = Looks();
  }
  EndForLostDisplay(options_, name_, server, windowThread);
}

void WindowedRun::ChangeView(ViewerAction action) {
  View view = screen_.view();
  if (action == ViewerAction::NextScaling) view.scaling = NextScaling(view.scaling);
  if (action == ViewerAction::ToggleAspect) {
    view.aspect = view.aspect == Aspect::Monitor ? Aspect::Square : Aspect::Monitor;
  }
  if (action == ViewerAction::ToggleCrt) view.crt = !view.crt;
  screen_.SetView(view);
}

void WindowedRun::Handle(const SDL_Event& event) {
  if (event.type == wakeEvent_) {
    wakePending_ = false;
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      viewer_.link().RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        viewer_.link().RequestQuit();
      } else if ((event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                  event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                 (viewer_.hasPicture() || blanked_)) {
        screen_.Refresh();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      screen_.Reset();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      viewer_.Key(KeyEventOf(event.key));
      break;
    default:
      break;
  }
}

std::string WindowedRun::SaveScreenshot(const DisplayState& display, uint64_t retrace) {
  std::string saved;
  std::string error;
  if (!SaveAndNameScreenshot(display, retrace, options_.screenshotDirectory, name_, error,
                             &saved)) {
    std::cerr << name_ << ": " << error << '\n';
    return WithoutControls(error);
  }
  return "saved " + WithoutControls(saved);
}

// Both lines on standard error and, where the system has one, on the clipboard.
std::vector<std::string> WindowedRun::ShareMoment(uint64_t retrace,
                                                  const std::vector<KeyScript::Event>& events) {
  const MomentLink link = LinkToMoment(name_, events, retrace);
  std::cerr << name_ << ": this moment: " << WithoutControls(link.commandLine) << '\n'
            << name_ << ": its page: " << WithoutControls(link.pageLink) << '\n';
  const std::string both = link.commandLine + "\n" + link.pageLink + "\n";
  const bool copied = SDL_SetClipboardText(both.c_str()) == 0;
  return {link.commandLine, link.pageLink,
          copied ? "(both copied)" : "(no clipboard here: both on standard error)"};
}

void WindowedRun::UnlessShownBlank() {
  if (viewer_.hasPicture() || blanked_ || sleeper_.Now() < blankAt_) return;
  screen_.Refresh();
  blanked_ = true;
}

int WindowedRun::Run(const WindowedProgram& program) {
  blankAt_ = sleeper_.Now() + std::chrono::duration_cast<Nanoseconds>(
                                  std::chrono::duration<double>(1.0 / RetraceHz));
  int exitCode = 0;
  PlayerLink& link = viewer_.link();
  link.Start(sleeper_.Now() - std::chrono::duration_cast<Nanoseconds>(
                                  std::chrono::steady_clock::now() - switchedOn_));
  WhenX11Lost([this](const std::string& server) { DisplayLost(server); });
  worker_ = std::thread(
      [&] { exitCode = viewer_.Play([&] { return RunProgram(name_, program, link); }); });

  while (true) {
    // One wait, then what it gathered, without asking the X server again for every event.
    if (WaitForEvents(viewer_.WaitMs())) {
      SDL_Event events[16];
      int count = 0;
      while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) >
             0) {
        for (int i = 0; i < count; ++i) Handle(events[i]);
      }
    }
    if (!XFailed()) {
      viewer_.ShowNewest();
      UnlessShownBlank();
      viewer_.Update();
    }
    const bool endRequested = options_.endRequested && options_.endRequested();
    if (viewer_.programDone()) {
      if (quit_ || viewer_.dismissed() || endRequested) break;
      viewer_.ShowLeftScreen();
    } else if (endRequested && link.clock().paused()) {
      // A paused machine has no wait that ends by itself to find the request: the program's
      // run ends at once.
      link.RequestQuit();
    }
  }
  link.RequestQuit();
  worker_.join();
  if (options_.keysPlayed) *options_.keysPlayed = viewer_.KeysPlayed();
  if (failed_ && options_.displayFailed) *options_.displayFailed = true;
  return failed_ ? 1 : exitCode;
}

}  // namespace

int RunInSdlWindow(const WindowOptions& options, const WindowedProgram& program) {
  // The machine is switched on now: its first retraces, due while the window opens, are
  // caught up as soon as the program runs, so that the first picture is not later for it.
  const auto switchedOn = std::chrono::steady_clock::now();
  const std::string name = options.title.empty() ? "window" : options.title;
  // Full screen stays full screen while another window has the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are the session's (run_signals.h), which ends the run cleanly; SDL
  // would turn them into a quit event of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A window drawn without a renderer goes to the X server's shared memory directly, not
  // through OpenGL (which, in software, would cost many times the scaling itself).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Displays displays = DisplaysToTry();
  if (displays.drivers.empty()) {
    return NoWindow(name, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
  {
    const QuickSdlStart quickStart;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      return NoWindow(name, "no display at " + displays.names + " (" + SDL_GetError() + ")");
    }
  }
  // SDL_VIDEODRIVER may name a driver that draws where nobody can see: the run would play
  // unseen, then wait for ever for a key.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  for (const char* unseen : {"dummy", "offscreen", "evdev"}) {
    if (driver == unseen) {
      return NoWindow(name, "the video driver " + Quoted(driver) + " (" + displays.names +
                                ") shows nothing on a screen");
    }
  }

  SDL_Rect usable{};
  Size desktop{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) desktop = {usable.w, usable.h};
  const Size size = InitialWindowSize(options.scale, desktop);
  // Hidden until its renderer is chosen: SDL may make the window afresh for an OpenGL
  // renderer, which would show as a window that opens, closes and opens again.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (!window) return NoWindow(name, SDL_GetError());
  SDL_SetWindowMinimumSize(window, BaseWindowSize.width, BaseWindowSize.height);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);

  SDL_Renderer* renderer = AcceleratedRenderer(window);
  if (!renderer) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
      const std::string cause = SDL_GetError();
      SDL_DestroyWindow(window);
      return NoWindow(name, cause);
    }
    MakeReady(surface);
  }
  SDL_ShowWindow(window);
  // Keys are keys here, never text being composed.
  SDL_StopTextInput();

  int exitCode = 0;
  {
    // The renderer is chosen once: the picture is drawn its way for the whole run.
    std::unique_ptr<Presenter> screen;
    if (renderer) {
      screen = std::make_unique<RendererPresenter>(renderer, InitialView(options));
    } else {
      screen = std::make_unique<SurfacePresenter>(window, InitialView(options));
    }
    WindowedRun run(options, name, window, *screen, switchedOn);
    exitCode = run.Run(program);
    if (options.looksLeft != nullptr) *options.looksLeft = run.Looks();
  }
  // The run has ended: a server lost now still ends the process.
  WhenX11Lost([&](const std::string& server) { EndForLostDisplay(options, name, server, true); });
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // The errors of the last requests (destroying a window that another client destroyed
  // already) are fetched while they are still kept: SDL_Quit puts back the handler it found,
  // Xlib's own, which would end the process before the report is written.
  SyncX11();
  SDL_Quit();
  ForgetX11();
  WhenX11Lost({});
  if (const std::string error = TakeX11Error(); !error.empty()) {
    std::cerr << name << ": " << error << '\n';
    exitCode = 1;
    if (options.displayFailed) *options.displayFailed = true;
  }
  return exitCode;
}

}  // namespace window
}  // namespace pc

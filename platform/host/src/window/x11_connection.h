// What the window does on an X server beyond what SDL does for it.
//
// The wait: SDL wakes a thread waiting for events by sending an X event to the window, from a
// connection of its own. An event sent just as the window is being closed may reach the
// server after the window is gone, a BadWindow error that Xlib's own handler turns into
// its own message and exit status. On X11 the window therefore waits by itself, for the X
// connection or a wake-up of its own, and nothing is ever sent to the window to wake it.
//
// The errors: any X protocol error on the window's connection is kept, in words, for the
// window to end the run with one line (those of other connections go to the handler that
// was there before). A connection that is lost (the X server died or was killed) is said
// in the program's words, not Xlib's. Xlib's functions are taken from the library that SDL
// has already loaded, never from anywhere else.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace pc::window {

class X11Connection {
 public:
  // The window's connection, or null when the window is not on an X server. From then on
  // its protocol errors are kept for TakeX11Error.
  static std::unique_ptr<X11Connection> Of(SDL_Window* window);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  // Waits at most `timeoutMs` for an event or a wake-up; true when either came. SDL's queue
  // holds every event the server had sent by then.
  bool Wait(int timeoutMs);
  // From any thread.
  void Wake();

 private:
  X11Connection(int connection, int wake) noexcept : connection_(connection), wake_(wake) {}
  int connection_ = -1;
  int wake_ = -1;
};

// The first X protocol error on the window's connection, in words, once: empty when there
// was none and after it was taken.
std::string TakeX11Error();

// Waits for the X server to answer every request sent on the window's connection, so that
// their errors are kept; nothing off X11.
void SyncX11();
// Once SDL has closed the connection: never touched again.
void ForgetX11();

// What ends the process when the connection to the X server is lost, from X11Connection::Of
// on: Xlib calls `lost` on the thread that found out, with the server in words ("X server
// ':99'"), in place of its own message and exit. It must not return, since Xlib cannot go on
// (it would end the process itself). Empty: Xlib's own handling.
void WhenX11Lost(std::function<void(const std::string& server)> lost);

}  // namespace pc::window

// The window: shows the machine as a VGA monitor would and takes the keyboard. SDL stays
// behind this header.
#pragma once

#include <functional>
#include <string>

#include "platform/core/backend.h"

namespace pc {

struct WindowOptions {
  std::string title = "";
  bool fullscreen = false;
  int scale = 0;  // 0: the default size; N: N times 320x240
  // When it returns true (a signal asked the run to end) the window closes as soon as the
  // program has ended, without waiting for a key.
  std::function<bool()> endRequested;
};

// The program side of a windowed run: it runs on a thread of its own with the window's
// backend and display sink and returns the exit code.
using WindowedProgram = std::function<int(Backend& backend, DisplaySink& sink)>;

// Opens the window, runs `program` and keeps showing its last text screen until a key or
// the window is closed. Returns the program's exit code, or 1 after one line on stderr when
// no window can be opened.
int RunInWindow(const WindowOptions& options, const WindowedProgram& program);

}  // namespace pc

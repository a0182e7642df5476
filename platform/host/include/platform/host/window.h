// The window: shows the machine as a VGA monitor would and takes the keyboard. SDL stays
// behind this header.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/key_script.h"
#include "platform/host/looks.h"

namespace pc {

struct WindowOptions {
  std::string title = "";
  bool fullscreen = false;
  int scale = 0;                         // 0: the default size; N: N times 320x240
  Scaling scaling = Scaling::Sharp;      // sharp, integer, nearest, linear
  Aspect aspect = Aspect::Monitor;       // 4:3, 1:1
  bool crt = false;                      // the look of a VGA monitor
  std::string screenshotDirectory = "";  // where the screenshot key saves (empty: here)
  // Key events that every run of the program plays (a seek back replays them too).
  std::vector<ScriptedKey> keys = {};
  // Not 0: the window opens paused on the picture of this retrace (--at).
  uint64_t openAt = 0;
  // The program's own keys and what they do, for the help on the window's display.
  std::vector<std::pair<std::string, std::string>> programKeys = {};
  // Seeking back replays the program from its start; not while a capture or a recording
  // follows the run, which cannot go back.
  bool seekBack = true;
  // Set at the end to every key event the run played, typed or scripted (may be null).
  std::vector<ScriptedKey>* keysPlayed = nullptr;
  // Set when the window closes to the looks it was left with, which its keys may have
  // changed (may be null).
  WindowLooks* looksLeft = nullptr;
  // Set when the display refused the window a request during the run (an X protocol
  // error), which ends it with exit status 1 (may be null).
  bool* displayFailed = nullptr;
  // When the display is lost (the X server is gone), the window can never go back to its
  // loop: once the program's run has ended (keysPlayed, looksLeft and displayFailed set),
  // this writes what the run's end writes, and the process exits at once with what it
  // returns (empty: 1).
  std::function<int()> displayLost = {};
  // When it returns true (a signal or a failed output ended the run) the window closes as
  // soon as the program has ended, without waiting for a key.
  std::function<bool()> endRequested = {};
};

// The program side of a windowed run: it runs on a thread of its own with the window's
// backend and display sink and returns the exit code.
using WindowedProgram = std::function<int(Backend& backend, DisplaySink& sink)>;

// Opens the window, runs `program` and keeps showing its last text screen until a key or
// the window is closed. Returns the program's exit code, or 1 after one line on stderr when
// no window can be opened or the display failed during the run.
int RunInWindow(const WindowOptions& options, const WindowedProgram& program);

}  // namespace pc

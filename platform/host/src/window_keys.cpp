// The window's keys, as --help and the window's own help show them.
#include "platform/host/window.h"

namespace pc {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. It only describes the keys and binds none: a key that changes elsewhere must be
// changed here too.
const std::vector<WindowKeyHelp>& WindowKeys() {
  static const std::vector<WindowKeyHelp> keys = {
      {"F1", "these keys on the screen (again: hide them)"},
      {"F2, Pause", "pause, continue"},
      {"F3", "one retrace forward (pauses)"},
      {"F4", "back to the start"},
      {"F5, Shift+F5", "back 1 s, 10 s"},
      {"F6, Shift+F6", "forward 1 s, 10 s"},
      {"F7, F8", "slower, faster: 1/4x, 1/2x, 1x, 2x, 4x, max"},
      {"Shift+F7", "normal speed"},
      {"F9", "scaling: sharp, integer, nearest, linear"},
      {"F10", "aspect: 4:3, 1:1"},
      {"F12", "CRT look on, off"},
      {"F11, Alt+Enter", "full screen on, off"},
      {"PrtScr, Ctrl+F5", "screenshot"},
  };
  return keys;
}

}  // namespace pc

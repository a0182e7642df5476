// The viewer's key table: the help it gives (F1's display and --help) and that every action
// has a key.
#include "platform/player/key_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace pc::player {
namespace {

TEST(KeyBindings, TheHelpSaysEachLineOfKeysOnce) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"F1", "these keys on the screen (again: hide them)"},
      {"F2, Pause", "pause, continue"},
      {"Shift+F2", "link to this moment: command line, page (copied)"},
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
      {"Ctrl+F5, PrtScr", "screenshot"},
  };
  std::vector<std::pair<std::string, std::string>> help;
  for (const KeyHelpLine& line : KeyHelp()) help.emplace_back(line.keys, line.does);
  EXPECT_EQ(help, expected);

  // Elsewhere (the page) the help leaves out what only the window does: how it shows the
  // picture, its screenshots.
  std::vector<std::pair<std::string, std::string>> elsewhere;
  for (const auto& line : expected) {
    if (line.first != "F9" && line.first != "F10" && line.first != "F12" &&
        line.first != "Ctrl+F5, PrtScr") {
      elsewhere.push_back(line);
    }
  }
  help.clear();
  for (const KeyHelpLine& line : KeyHelp(false)) help.emplace_back(line.keys, line.does);
  EXPECT_EQ(help, elsewhere);
}

TEST(KeyBindings, EveryActionHasAKey) {
  for (int n = static_cast<int>(ViewerAction::ToggleFullscreen);
       n <= static_cast<int>(ViewerAction::ToggleCrt); ++n) {
    const auto bindings = KeyBindings();
    EXPECT_TRUE(std::any_of(bindings.begin(), bindings.end(), [n](const KeyBinding& b) {
      return static_cast<int>(b.action) == n;
    })) << n;
  }
}

}  // namespace
}  // namespace pc::player

// The key bytes a window's key events become, and the keys the window keeps for itself.
#include <gtest/gtest.h>

#include <vector>

#include "window/key_router.h"
#include "window/scan_codes.h"

namespace pc::window {
namespace {

using Bytes = std::vector<uint8_t>;

// One row of the table below. `press` and `release` hold the exact byte sequences expected,
// prefixes included, and an empty list means the key sends nothing in that direction. `name` is
// only printed when a row fails.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  Bytes press;
  Bytes release;
};

TEST(KeyTranslation, KeysSendTheirSetOneCodes) {
  // A one-byte code's release is its press with bit 7 set: A is 0x1E, and 0x1E | 0x80 = 0x9E. Keys
  // with the 0xE0 prefix repeat it unchanged, so Up goes from E0 48 to E0 C8. Two rows break the
  // pattern: Print Screen releases its two halves in reverse order, and Pause sends its break
  // codes within the press, which leaves its release empty.
  const KeyCase cases[] = {
      {"A", SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {"Z", SDL_SCANCODE_Z, {0x2C}, {0xAC}},
      {"Q", SDL_SCANCODE_Q, {0x10}, {0x90}},
      {"1", SDL_SCANCODE_1, {0x02}, {0x82}},
      {"Escape", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {"Enter", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
      {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
      {"Left Shift", SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
      {"F1", SDL_SCANCODE_F1, {0x3B}, {0xBB}},
      {"F12", SDL_SCANCODE_F12, {0x58}, {0xD8}},
      {"Up", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Down", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Left", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"keypad 8 (same number as Up, no prefix)", SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"Right Ctrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {"Delete", SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
      {"Print Screen",
       SDL_SCANCODE_PRINTSCREEN,
       {0xE0, 0x2A, 0xE0, 0x37},
       {0xE0, 0xB7, 0xE0, 0xAA}},
      {"Pause", SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {"a key no PC keyboard has", SDL_SCANCODE_F20, {}, {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyBytes(c.scancode, true), c.press) << c.name;
    EXPECT_EQ(KeyBytes(c.scancode, false), c.release) << c.name;
  }
}

// Every key of the table is one the command line's key names know by the same code.
TEST(KeyTranslation, AgreesWithTheKeyNames) {
  // No bytes are spelled out here. Each pair goes through two separate lookups, from the scancode
  // and from the name, and the results must match in both directions.
  const std::pair<SDL_Scancode, const char*> named[] = {
      {SDL_SCANCODE_ESCAPE, "esc"}, {SDL_SCANCODE_SPACE, "space"}, {SDL_SCANCODE_RETURN, "enter"},
      {SDL_SCANCODE_A, "a"},        {SDL_SCANCODE_M, "m"},         {SDL_SCANCODE_0, "0"},
      {SDL_SCANCODE_F10, "f10"},    {SDL_SCANCODE_UP, "up"},       {SDL_SCANCODE_RIGHT, "right"},
  };
  for (const auto& [scancode, name] : named) {
    const std::optional<KeyCode> key = KeyByName(name);
    // This has to stop the test, because the lines below dereference `key`.
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(KeyBytes(scancode, true), PressBytes(*key)) << name;
    EXPECT_EQ(KeyBytes(scancode, false), ReleaseBytes(*key)) << name;
  }
}

// One sequence of events for a single router, with everything it should produce. Bytes and actions
// are gathered in separate lists, so a row fixes the order within each list but not how the two
// interleave.
struct RouteCase {
  const char* name;
  std::vector<KeyEvent> events;
  Bytes bytes;                        // what reaches the keyboard, in order
  std::vector<WindowAction> actions;  // what the window does
};

KeyEvent Down(SDL_Scancode s) {
  return {s, true, false};
}
KeyEvent Repeat(SDL_Scancode s) {
  // A repeat is still marked as pressed; only the last flag tells it from a new press.
  return {s, true, true};
}
KeyEvent Up(SDL_Scancode s) {
  return {s, false, false};
}

// Alt, Ctrl and Shift may begin one of the window's own combinations, so their press is held back
// until it is clear whose it is. If the window takes the combination, neither the press nor the
// release reaches the program. Otherwise the held press goes out ahead of the next byte, which
// keeps the program's view of the order right.
TEST(KeyRouting, TheWindowKeepsItsOwnKeysAndPassesTheRestInOrder) {
  constexpr auto Full = WindowAction::ToggleFullscreen;
  constexpr auto Shot = WindowAction::Screenshot;
  // In the row where S is released while Alt waits, S down gives 1F, Alt down gives nothing yet,
  // and S up must bring out 38 before its own 9F; Alt up then gives B8. The viewer row presses F5
  // and F6 a second time with no release between, and both presses count, since only events
  // flagged as repeats are ignored.
  const RouteCase cases[] = {
      {"a held key's repeats are the emulated keyboard's own, not the window system's",
       {Down(SDL_SCANCODE_A), Repeat(SDL_SCANCODE_A), Repeat(SDL_SCANCODE_A), Up(SDL_SCANCODE_A)},
       {0x1E, 0x9E},
       {}},
      {"Alt+Enter: full screen, nothing for the program",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN),
        Up(SDL_SCANCODE_LALT)},
       {},
       {Full}},
      {"Alt+Enter twice with Alt held, and repeats of Enter",
       {Down(SDL_SCANCODE_RALT), Down(SDL_SCANCODE_KP_ENTER), Repeat(SDL_SCANCODE_KP_ENTER),
        Up(SDL_SCANCODE_KP_ENTER), Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN),
        Up(SDL_SCANCODE_RALT)},
       {},
       {Full, Full}},
      {"F11 held down toggles once",
       {Down(SDL_SCANCODE_F11), Repeat(SDL_SCANCODE_F11), Up(SDL_SCANCODE_F11)},
       {},
       {Full}},
      {"Print Screen and Ctrl+F5 take screenshots",
       {Down(SDL_SCANCODE_PRINTSCREEN), Up(SDL_SCANCODE_PRINTSCREEN), Down(SDL_SCANCODE_LCTRL),
        Down(SDL_SCANCODE_F5), Up(SDL_SCANCODE_F5), Up(SDL_SCANCODE_LCTRL)},
       {},
       {Shot, Shot}},
      {"Alt on its own reaches the program when released",
       {Down(SDL_SCANCODE_LALT), Repeat(SDL_SCANCODE_LALT), Up(SDL_SCANCODE_LALT)},
       {0x38, 0xB8},
       {}},
      {"Alt+X: the held-back Alt goes first",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_X), Up(SDL_SCANCODE_X), Up(SDL_SCANCODE_LALT)},
       {0x38, 0x2D, 0xAD, 0xB8},
       {}},
      {"Ctrl+C is the program's",
       {Down(SDL_SCANCODE_LCTRL), Down(SDL_SCANCODE_C), Up(SDL_SCANCODE_C), Up(SDL_SCANCODE_LCTRL)},
       {0x1D, 0x2E, 0xAE, 0x9D},
       {}},
      {"Enter without Alt is a plain key",
       {Down(SDL_SCANCODE_RETURN), Up(SDL_SCANCODE_RETURN)},
       {0x1C, 0x9C},
       {}},
      {"the viewer's keys, Shift+F5 and Shift+F6 without their Shift",
       {Down(SDL_SCANCODE_F2), Up(SDL_SCANCODE_F2), Down(SDL_SCANCODE_PAUSE),
        Up(SDL_SCANCODE_PAUSE), Down(SDL_SCANCODE_F3), Down(SDL_SCANCODE_F5),
        Down(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_F5), Up(SDL_SCANCODE_F5),
        Down(SDL_SCANCODE_F6), Up(SDL_SCANCODE_LSHIFT), Down(SDL_SCANCODE_F6),
        Down(SDL_SCANCODE_F4), Down(SDL_SCANCODE_F7), Down(SDL_SCANCODE_F8), Down(SDL_SCANCODE_F1),
        Down(SDL_SCANCODE_F9), Down(SDL_SCANCODE_F10), Down(SDL_SCANCODE_F12)},
       {},
       {WindowAction::TogglePause, WindowAction::TogglePause, WindowAction::Step,
        WindowAction::SeekBackSecond, WindowAction::SeekBackTenSeconds,
        WindowAction::SeekForwardTenSeconds, WindowAction::SeekForwardSecond,
        WindowAction::SeekStart, WindowAction::Slower, WindowAction::Faster, WindowAction::Help,
        WindowAction::NextScaling, WindowAction::ToggleAspect, WindowAction::ToggleCrt}},
      {"Shift on its own, and Shift+S, reach the program",
       {Down(SDL_SCANCODE_RSHIFT), Up(SDL_SCANCODE_RSHIFT), Down(SDL_SCANCODE_LSHIFT),
        Down(SDL_SCANCODE_S), Up(SDL_SCANCODE_S), Up(SDL_SCANCODE_LSHIFT)},
       {0x36, 0xB6, 0x2A, 0x1F, 0x9F, 0xAA},
       {}},
      {"Alt stays held back across F11, then goes before Tab",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_F11), Up(SDL_SCANCODE_F11),
        Down(SDL_SCANCODE_TAB), Up(SDL_SCANCODE_TAB), Up(SDL_SCANCODE_LALT)},
       {0x38, 0x0F, 0x8F, 0xB8},
       {Full}},
      {"a key released while Alt waits comes after Alt's press",
       {Down(SDL_SCANCODE_S), Down(SDL_SCANCODE_LALT), Up(SDL_SCANCODE_S), Up(SDL_SCANCODE_LALT)},
       {0x1F, 0x38, 0x9F, 0xB8},
       {}},
      {"an arrow's two bytes, then its release's",
       {Down(SDL_SCANCODE_LEFT), Up(SDL_SCANCODE_LEFT)},
       {0xE0, 0x4B, 0xE0, 0xCB},
       {}},
  };
  for (const RouteCase& c : cases) {
    // A new router for each row, since it remembers held modifiers between events and the viewer
    // row ends with keys still down.
    KeyRouter router;
    Bytes bytes;
    std::vector<WindowAction> actions;
    for (const KeyEvent& event : c.events) {
      const RoutedKey routed = router.Route(event);
      // One event can yield several changes: a held-back Alt returns nothing when pressed, so its
      // 38 has to arrive with a later event, before that event's own key.
      for (const KeyChange& change : routed.keys) {
        const Bytes sent = change.pressed ? PressBytes(change.key) : ReleaseBytes(change.key);
        bytes.insert(bytes.end(), sent.begin(), sent.end());
      }
      // Most events ask nothing of the window. Dropping None leaves a list where a held F11 must
      // appear exactly once.
      if (routed.action != WindowAction::None) actions.push_back(routed.action);
    }
    // Neither check stops the loop, so a bad row reports both its bytes and its actions, and the
    // later rows still run.
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(actions, c.actions) << c.name;
  }
}

}  // namespace
}  // namespace pc::window

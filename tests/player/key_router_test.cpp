// The key bytes a front end's key events (by key position) become, and the keys the viewer
// keeps for itself.
#include "platform/player/key_router.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/key_positions.h"

namespace pc::player {
namespace {

using Bytes = std::vector<uint8_t>;
using P = KeyPosition;

// Key positions (USB HID usage IDs) by name.
constexpr uint16_t Pos(P position) {
  return static_cast<uint16_t>(position);
}
// Takes capital letters only, since it counts up from A through the consecutive usage IDs: 'X' is
// 0x04 + 23 = 0x1B.
constexpr uint16_t Letter(char c) {
  return static_cast<uint16_t>(Pos(P::A) + (c - 'A'));
}
// The usage IDs run 1 to 9 and then 0, so 0 needs its own case: Digit(1) is 0x1E, Digit(9) is 0x26
// and 0 follows at 0x27.
constexpr uint16_t Digit(int n) {
  return static_cast<uint16_t>(n == 0 ? 0x27 : Pos(P::Digit1) + n - 1);
}
// Holds for 1 to 12, whose IDs are consecutive (F(12) is 0x3A + 11 = 0x45); F13 and later lie in
// another block.
constexpr uint16_t F(int n) {
  return static_cast<uint16_t>(Pos(P::F1) + n - 1);
}
// As on the main row, 0 comes after 9: Keypad(8) is 0x59 + 7 = 0x60.
constexpr uint16_t Keypad(int n) {
  return static_cast<uint16_t>(n == 0 ? 0x62 : Pos(P::Keypad1) + n - 1);
}
constexpr uint16_t F20 = 0x6F;  // a key no PC keyboard has

// An empty list means that the press or release sends no byte at all.
struct KeyCase {
  const char* name;
  uint16_t position;
  Bytes press;
  Bytes release;
};

// A release repeats the press code with its top bit set, 0x1E becoming 0x9E, and an 0xE0 prefix is
// sent again unchanged. Print Screen releases its two codes in reverse order. Pause sends its
// press and release codes together when it goes down, so its release is empty.
TEST(KeyTranslation, KeysSendTheirSetOneCodes) {
  const KeyCase cases[] = {
      {"A", Letter('A'), {0x1E}, {0x9E}},
      {"Z", Letter('Z'), {0x2C}, {0xAC}},
      {"Q", Letter('Q'), {0x10}, {0x90}},
      {"1", Digit(1), {0x02}, {0x82}},
      {"Escape", Pos(P::Escape), {0x01}, {0x81}},
      {"Enter", Pos(P::Enter), {0x1C}, {0x9C}},
      {"Space", Pos(P::Space), {0x39}, {0xB9}},
      {"Left Shift", Pos(P::LeftShift), {0x2A}, {0xAA}},
      {"F1", F(1), {0x3B}, {0xBB}},
      {"F12", F(12), {0x58}, {0xD8}},
      {"Up", Pos(P::Up), {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Down", Pos(P::Down), {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Left", Pos(P::Left), {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", Pos(P::Right), {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"keypad 8 (same number as Up, no prefix)", Keypad(8), {0x48}, {0xC8}},
      {"keypad Enter", Pos(P::KeypadEnter), {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"Right Ctrl", Pos(P::RightCtrl), {0xE0, 0x1D}, {0xE0, 0x9D}},
      {"Delete", Pos(P::Delete), {0xE0, 0x53}, {0xE0, 0xD3}},
      {"Print Screen", Pos(P::PrintScreen), {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {"Pause", Pos(P::Pause), {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {"a key no PC keyboard has", F20, {}, {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyBytesAt(c.position, true), c.press) << c.name;
    EXPECT_EQ(KeyBytesAt(c.position, false), c.release) << c.name;
  }
}

// Every key of the table is one the command line's key names know by the same code.
TEST(KeyTranslation, AgreesWithTheKeyNames) {
  const std::pair<uint16_t, const char*> named[] = {
      {Pos(P::Escape), "esc"}, {Pos(P::Space), "space"}, {Pos(P::Enter), "enter"},
      {Letter('A'), "a"},      {Letter('M'), "m"},       {Digit(0), "0"},
      {F(10), "f10"},          {Pos(P::Up), "up"},       {Pos(P::Right), "right"},
  };
  for (const auto& [position, name] : named) {
    const std::optional<KeyCode> key = KeyByName(name);
    // Stops the test on an unknown name, because the lines below dereference the key.
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(KeyBytesAt(position, true), PressBytes(*key)) << name;
    EXPECT_EQ(KeyBytesAt(position, false), ReleaseBytes(*key)) << name;
  }
}

// Bytes and actions are collected in separate lists, so a case fixes the order within each but not
// whether a byte came before an action.
struct RouteCase {
  const char* name;
  std::vector<KeyEvent> events;
  Bytes bytes;                        // what reaches the keyboard, in order
  std::vector<ViewerAction> actions;  // what the window does
};

KeyEvent Down(uint16_t s) {
  return {s, true, false};
}
// A repeat is a press with the last flag set as well; the router tells it from a new press by that
// flag.
KeyEvent Repeat(uint16_t s) {
  return {s, true, true};
}
KeyEvent Up(uint16_t s) {
  return {s, false, false};
}

// A modifier's press is held back until it is clear whose it is. Alt then X sends 0x38 before
// 0x2D; Alt released alone sends 0x38 and 0xB8 together; Alt then Enter sends nothing, not even
// Alt's release. Another key's release also brings the held-back press out first, which keeps the
// bytes in the order of the events. Shift before F5 and Ctrl before F5 are swallowed in the same
// way.
TEST(KeyRouting, TheWindowKeepsItsOwnKeysAndPassesTheRestInOrder) {
  constexpr auto Full = ViewerAction::ToggleFullscreen;
  constexpr auto Shot = ViewerAction::Screenshot;
  // In the row of the viewer's keys, F5 and F6 go down a second time with no release between or no
  // repeat flag set, and each press still counts. Shift is down for the second F5 and the first F6
  // only, so these move ten seconds and the others one.
  const RouteCase cases[] = {
      {"a held key's repeats are the emulated keyboard's own, not the window system's",
       {Down(Letter('A')), Repeat(Letter('A')), Repeat(Letter('A')), Up(Letter('A'))},
       {0x1E, 0x9E},
       {}},
      {"Alt+Enter: full screen, nothing for the program",
       {Down(Pos(P::LeftAlt)), Down(Pos(P::Enter)), Up(Pos(P::Enter)), Up(Pos(P::LeftAlt))},
       {},
       {Full}},
      {"Alt+Enter twice with Alt held, and repeats of Enter",
       {Down(Pos(P::RightAlt)), Down(Pos(P::KeypadEnter)), Repeat(Pos(P::KeypadEnter)),
        Up(Pos(P::KeypadEnter)), Down(Pos(P::Enter)), Up(Pos(P::Enter)), Up(Pos(P::RightAlt))},
       {},
       {Full, Full}},
      {"F11 held down toggles once", {Down(F(11)), Repeat(F(11)), Up(F(11))}, {}, {Full}},
      {"Print Screen and Ctrl+F5 take screenshots",
       {Down(Pos(P::PrintScreen)), Up(Pos(P::PrintScreen)), Down(Pos(P::LeftCtrl)), Down(F(5)),
        Up(F(5)), Up(Pos(P::LeftCtrl))},
       {},
       {Shot, Shot}},
      {"Alt on its own reaches the program when released",
       {Down(Pos(P::LeftAlt)), Repeat(Pos(P::LeftAlt)), Up(Pos(P::LeftAlt))},
       {0x38, 0xB8},
       {}},
      {"Alt+X: the held-back Alt goes first",
       {Down(Pos(P::LeftAlt)), Down(Letter('X')), Up(Letter('X')), Up(Pos(P::LeftAlt))},
       {0x38, 0x2D, 0xAD, 0xB8},
       {}},
      {"Ctrl+C is the program's",
       {Down(Pos(P::LeftCtrl)), Down(Letter('C')), Up(Letter('C')), Up(Pos(P::LeftCtrl))},
       {0x1D, 0x2E, 0xAE, 0x9D},
       {}},
      {"Enter without Alt is a plain key",
       {Down(Pos(P::Enter)), Up(Pos(P::Enter))},
       {0x1C, 0x9C},
       {}},
      {"the viewer's keys, Shift+F5 and Shift+F6 without their Shift",
       {Down(F(2)), Up(F(2)), Down(Pos(P::Pause)), Up(Pos(P::Pause)), Down(F(3)), Down(F(5)),
        Down(Pos(P::LeftShift)), Down(F(5)), Up(F(5)), Down(F(6)), Up(Pos(P::LeftShift)),
        Down(F(6)), Down(F(4)), Down(F(7)), Down(F(8)), Down(F(1)), Down(F(9)), Down(F(10)),
        Down(F(12))},
       {},
       {ViewerAction::TogglePause, ViewerAction::TogglePause, ViewerAction::Step,
        ViewerAction::SeekBackSecond, ViewerAction::SeekBackTenSeconds,
        ViewerAction::SeekForwardTenSeconds, ViewerAction::SeekForwardSecond,
        ViewerAction::SeekStart, ViewerAction::Slower, ViewerAction::Faster, ViewerAction::Help,
        ViewerAction::NextScaling, ViewerAction::ToggleAspect, ViewerAction::ToggleCrt}},
      {"Shift on its own, and Shift+S, reach the program",
       {Down(Pos(P::RightShift)), Up(Pos(P::RightShift)), Down(Pos(P::LeftShift)),
        Down(Letter('S')), Up(Letter('S')), Up(Pos(P::LeftShift))},
       {0x36, 0xB6, 0x2A, 0x1F, 0x9F, 0xAA},
       {}},
      {"Alt stays held back across F11, then goes before Tab",
       {Down(Pos(P::LeftAlt)), Down(F(11)), Up(F(11)), Down(Pos(P::Tab)), Up(Pos(P::Tab)),
        Up(Pos(P::LeftAlt))},
       {0x38, 0x0F, 0x8F, 0xB8},
       {Full}},
      {"a key released while Alt waits comes after Alt's press",
       {Down(Letter('S')), Down(Pos(P::LeftAlt)), Up(Letter('S')), Up(Pos(P::LeftAlt))},
       {0x1F, 0x38, 0x9F, 0xB8},
       {}},
      {"the release of a key down since before the run (the page's start button) is not sent",
       {Up(Pos(P::Enter)), Down(Letter('A')), Up(Letter('A')), Up(Pos(P::LeftAlt))},
       {0x1E, 0x9E},
       {}},
      {"an arrow's two bytes, then its release's",
       {Down(Pos(P::Left)), Up(Pos(P::Left))},
       {0xE0, 0x4B, 0xE0, 0xCB},
       {}},
  };
  for (const RouteCase& c : cases) {
    // A new router for each case, since it remembers keys that are down and modifiers held back,
    // and some cases end with keys still down.
    KeyRouter router;
    Bytes bytes;
    std::vector<ViewerAction> actions;
    for (const KeyEvent& event : c.events) {
      const RoutedKey routed = router.Route(event);
      // One event can give several changes: X going down while Alt is held back gives Alt's press
      // and then X's. They must be appended in this order.
      for (const KeyChange& change : routed.keys) {
        // Changes name keys, not bytes, so they are expanded here; Left's single press becomes
        // 0xE0, 0x4B.
        const Bytes sent = change.pressed ? PressBytes(change.key) : ReleaseBytes(change.key);
        bytes.insert(bytes.end(), sent.begin(), sent.end());
      }
      // Most events carry no action; leaving None out lets a case list just what the window does,
      // such as one Full for F11's press, repeat and release.
      if (routed.action != ViewerAction::None) actions.push_back(routed.action);
    }
    EXPECT_EQ(bytes, c.bytes) << c.name;
    EXPECT_EQ(actions, c.actions) << c.name;
  }
}

}  // namespace
}  // namespace pc::player

// Which key events the front end keeps for the viewer and which reach the emulated keyboard,
// for every front end alike: the window passes SDL's scan codes, the page the browser's
// KeyboardEvent.code, both as key positions (USB HID usage IDs, platform/core/key_positions.h),
// so that no routing is left to a front end.
//
// The viewer's keys (key_bindings.h: full screen, screenshot, pause, step, seek, speed,
// scaling, the keys' help) are F1..F12, Print Screen, Pause and Alt+Enter, some with Shift
// or Ctrl. Neither their presses, repeats nor releases reach the program, nor does the
// modifier of such a chord (F11 and Print Screen need none and leave it to the next key): a press
// of Shift, Ctrl or Alt is held back until the next key event shows whether it begins one. Held
// back, it is sent before that next event (or, on its own release, together with the release), so
// the program sees every other key in order. Repeats of a held key are the emulated keyboard's own
// (its typematic), so only presses and releases pass; a release of a key never seen down (held
// since before the run, as the key that started a run on the page) is not the program's either.
//
// Threads: one router per run, used by the front end's thread only.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/keys.h"
#include "platform/player/key_bindings.h"

namespace pc::player {

// Key positions are below this (SDL's scan codes are too); the router ignores others.
inline constexpr uint16_t KeyPositionLimit = 512;

struct KeyEvent {
  uint16_t position = 0;  // a USB HID usage ID
  bool pressed = false;
  bool repeat = false;  // a repeat of a key held down, as the window system sends it
};

// A key going down or up on the emulated keyboard.
struct KeyChange {
  KeyCode key{};
  bool pressed = false;
  bool operator==(const KeyChange&) const = default;
};

struct RoutedKey {
  ViewerAction action = ViewerAction::None;
  std::vector<KeyChange> keys;  // for the keyboard, in order
};

class KeyRouter {
 public:
  RoutedKey Route(const KeyEvent& event);

 private:
  void SendHeldModifier(std::vector<KeyChange>& keys);

  std::optional<uint16_t> heldModifier_;
  std::bitset<KeyPositionLimit> down_;       // keys down, as far as the router has seen
  std::bitset<KeyPositionLimit> swallowed_;  // keys down whose press the viewer took
};

}  // namespace pc::player

// Which key events the window keeps for itself and which reach the keyboard.
//
// The window's own keys (full screen, screenshot) and the viewer's (pause, step, seek, speed,
// scaling, the keys' help) are F1..F12 but Ctrl+F5's F5 alone, Print Screen and Pause, some
// with Shift, Ctrl or Alt. Neither their presses, repeats nor releases reach the program,
// nor does the modifier of such a chord: a press of Shift, Ctrl or Alt is held back until the
// next key event shows whether it begins one. Held back, it is sent before that next event
// (or, on its own release, together with the release), so the program sees every other key
// in order. Repeats of a held key are the emulated keyboard's own (its typematic), so the
// window passes only presses and releases.
#pragma once

#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/keys.h"

namespace pc::window {

enum class WindowAction {
  None,
  ToggleFullscreen,
  Screenshot,
  Help,
  TogglePause,
  Step,
  SeekStart,
  SeekBackSecond,
  SeekBackTenSeconds,
  SeekForwardSecond,
  SeekForwardTenSeconds,
  Slower,
  Faster,
  NormalSpeed,
  NextScaling,
  ToggleAspect,
  ToggleCrt,
};

struct KeyEvent {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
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
  WindowAction action = WindowAction::None;
  std::vector<KeyChange> keys;  // for the keyboard, in order
};

class KeyRouter {
 public:
  RoutedKey Route(const KeyEvent& event);

 private:
  void SendHeldModifier(std::vector<KeyChange>& keys);
  WindowAction ChordAction(SDL_Scancode scancode) const;

  std::optional<SDL_Scancode> heldModifier_;
  std::bitset<SDL_NUM_SCANCODES> down_;       // keys down, as far as the window has seen
  std::bitset<SDL_NUM_SCANCODES> swallowed_;  // keys down whose press the window took
};

}  // namespace pc::window

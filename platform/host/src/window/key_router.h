// Which key events the window keeps for itself and which become the keyboard's bytes.
//
// The window's own keys are F11 and Alt+Enter (full screen) and Print Screen and Ctrl+F5
// (screenshot). Neither their presses, repeats nor releases reach the program, nor does the
// Alt or Ctrl of such a chord: a press of Alt or Ctrl is held back until the next key event
// shows whether it begins one. Held back, it is sent before that next event (or, on its
// own release, together with the release), so the program sees every other key in order.
#pragma once

#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace pc::window {

enum class WindowAction { None, ToggleFullscreen, Screenshot };

struct KeyEvent {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  bool pressed = false;
  bool repeat = false;  // a typematic repeat of a key held down
};

struct RoutedKey {
  WindowAction action = WindowAction::None;
  std::vector<uint8_t> bytes;  // for the keyboard, in order
};

class KeyRouter {
 public:
  RoutedKey Route(const KeyEvent& event);

 private:
  void SendHeldModifier(std::vector<uint8_t>& bytes);
  WindowAction ChordAction(SDL_Scancode scancode) const;

  std::optional<SDL_Scancode> heldModifier_;
  std::bitset<SDL_NUM_SCANCODES> down_;       // keys down, as far as the window has seen
  std::bitset<SDL_NUM_SCANCODES> swallowed_;  // keys down whose press the window took
};

}  // namespace pc::window

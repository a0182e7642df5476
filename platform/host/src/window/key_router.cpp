/*
 * Turns each key event into a window action, key changes for the emulated keyboard, or nothing.
 * Route is a state machine over the keys that are down, the presses the window took, and at most
 * one modifier held back. A press is first offered to ChordAction; only if that finds no action is
 * the held modifier sent and the new key passed on or held in its turn. A release follows what
 * became of its press.
 */
#include "window/key_router.h"

#include "window/scan_codes.h"

namespace pc::window {
namespace {

bool IsModifier(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return true;
    default:
      return false;
  }
}

// A key without a PC counterpart is dropped here without notice.
void Add(std::vector<KeyChange>& keys, SDL_Scancode scancode, bool pressed) {
  if (const std::optional<KeyCode> key = PcKeyFor(scancode)) keys.push_back({*key, pressed});
}

}  // namespace

// Reads modifiers from down_, which also records those held back or already sent; left and right
// count alike.
WindowAction KeyRouter::ChordAction(SDL_Scancode scancode) const {
  const bool alt = down_[SDL_SCANCODE_LALT] || down_[SDL_SCANCODE_RALT];
  const bool ctrl = down_[SDL_SCANCODE_LCTRL] || down_[SDL_SCANCODE_RCTRL];
  const bool shift = down_[SDL_SCANCODE_LSHIFT] || down_[SDL_SCANCODE_RSHIFT];
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // Without Alt, Enter is no window key and goes on to the program.
      return alt ? WindowAction::ToggleFullscreen : WindowAction::None;
    case SDL_SCANCODE_PRINTSCREEN:
      return WindowAction::Screenshot;
    case SDL_SCANCODE_PAUSE:
      return WindowAction::TogglePause;
    case SDL_SCANCODE_F1:
      return WindowAction::Help;
    case SDL_SCANCODE_F2:
      return WindowAction::TogglePause;
    case SDL_SCANCODE_F3:
      return WindowAction::Step;
    case SDL_SCANCODE_F4:
      return WindowAction::SeekStart;
    case SDL_SCANCODE_F5:
      // Tested before Shift, so Ctrl+Shift+F5 is a screenshot, not a seek.
      if (ctrl) return WindowAction::Screenshot;
      return shift ? WindowAction::SeekBackTenSeconds : WindowAction::SeekBackSecond;
    case SDL_SCANCODE_F6:
      return shift ? WindowAction::SeekForwardTenSeconds : WindowAction::SeekForwardSecond;
    case SDL_SCANCODE_F7:
      return shift ? WindowAction::NormalSpeed : WindowAction::Slower;
    case SDL_SCANCODE_F8:
      return WindowAction::Faster;
    case SDL_SCANCODE_F9:
      return WindowAction::NextScaling;
    case SDL_SCANCODE_F10:
      return WindowAction::ToggleAspect;
    case SDL_SCANCODE_F11:
      return WindowAction::ToggleFullscreen;
    case SDL_SCANCODE_F12:
      return WindowAction::ToggleCrt;
    default:
      return WindowAction::None;
  }
}

void KeyRouter::SendHeldModifier(std::vector<KeyChange>& keys) {
  if (!heldModifier_) return;
  Add(keys, *heldModifier_, true);
  heldModifier_.reset();
}

RoutedKey KeyRouter::Route(const KeyEvent& event) {
  RoutedKey routed;
  const SDL_Scancode key = event.scancode;
  // The scancode indexes both bitsets below, so one out of range must leave first.
  if (key < 0 || key >= SDL_NUM_SCANCODES) return routed;

  if (!event.pressed) {
    down_[key] = false;
    // The program never saw this press, so it must not see the release. A modifier still held back
    // stays held.
    if (swallowed_[key]) {
      swallowed_[key] = false;
      return routed;
    }
    // A held-back modifier released on its own was a key like any other after all.
    SendHeldModifier(routed.keys);
    // Shift tapped alone thus yields its press and its release in the same result, in that order.
    Add(routed.keys, key, false);
    return routed;
  }

  // The keyboard repeats a held key by itself; a window key's repeat says nothing new.
  if (event.repeat) return routed;

  down_[key] = true;
  if (const WindowAction action = ChordAction(key); action != WindowAction::None) {
    routed.action = action;
    swallowed_[key] = true;
    // The modifier of a chord belongs to the window too. A window key that needs none
    // leaves a modifier held back before it held back for what comes next.
    const bool chord = action == WindowAction::ToggleFullscreen ? key != SDL_SCANCODE_F11
                       : action == WindowAction::Screenshot     ? key == SDL_SCANCODE_F5
                                                                : true;
    if (chord && heldModifier_) {
      // The modifier's own release is then dropped as well: Alt down, Enter down, Enter up, Alt up
      // sends the program nothing.
      swallowed_[*heldModifier_] = true;
      heldModifier_.reset();
    }
    return routed;
  }

  // Sent before the new key to keep the order. With Ctrl and then Shift pressed, Ctrl goes out
  // here and Shift is held, so a following F5 swallows Shift alone and Ctrl's release still
  // reaches the program.
  SendHeldModifier(routed.keys);
  if (IsModifier(key)) {
    heldModifier_ = key;
    return routed;
  }
  Add(routed.keys, key, true);
  return routed;
}

}  // namespace pc::window

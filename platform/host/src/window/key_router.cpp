#include "window/key_router.h"

#include "window/scan_codes.h"

namespace pc::window {
namespace {

bool IsAlt(SDL_Scancode s) {
  return s == SDL_SCANCODE_LALT || s == SDL_SCANCODE_RALT;
}
bool IsCtrl(SDL_Scancode s) {
  return s == SDL_SCANCODE_LCTRL || s == SDL_SCANCODE_RCTRL;
}

void Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace

WindowAction KeyRouter::ChordAction(SDL_Scancode scancode) const {
  const bool alt = down_[SDL_SCANCODE_LALT] || down_[SDL_SCANCODE_RALT];
  const bool ctrl = down_[SDL_SCANCODE_LCTRL] || down_[SDL_SCANCODE_RCTRL];
  switch (scancode) {
    case SDL_SCANCODE_F11:
      return WindowAction::ToggleFullscreen;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return alt ? WindowAction::ToggleFullscreen : WindowAction::None;
    case SDL_SCANCODE_PRINTSCREEN:
      return WindowAction::Screenshot;
    case SDL_SCANCODE_F5:
      return ctrl ? WindowAction::Screenshot : WindowAction::None;
    default:
      return WindowAction::None;
  }
}

void KeyRouter::SendHeldModifier(std::vector<uint8_t>& bytes) {
  if (!heldModifier_) return;
  Append(bytes, KeyBytes(*heldModifier_, true));
  heldModifier_.reset();
}

RoutedKey KeyRouter::Route(const KeyEvent& event) {
  RoutedKey routed;
  const SDL_Scancode key = event.scancode;
  if (key < 0 || key >= SDL_NUM_SCANCODES) return routed;

  if (!event.pressed) {
    down_[key] = false;
    if (swallowed_[key]) {
      swallowed_[key] = false;
      return routed;
    }
    // A held-back modifier released on its own was a key like any other after all.
    SendHeldModifier(routed.bytes);
    Append(routed.bytes, KeyBytes(key, false));
    return routed;
  }

  if (event.repeat) {
    // A held-back modifier or a window key repeating says nothing new.
    if (swallowed_[key] || heldModifier_ == key) return routed;
    SendHeldModifier(routed.bytes);
    Append(routed.bytes, KeyBytes(key, true));
    return routed;
  }

  down_[key] = true;
  if (const WindowAction action = ChordAction(key); action != WindowAction::None) {
    routed.action = action;
    swallowed_[key] = true;
    // The Alt or Ctrl of a chord belongs to the window too. F11 and Print Screen need none,
    // so a modifier held back before them stays held back for what comes next.
    const bool chord = key != SDL_SCANCODE_F11 && key != SDL_SCANCODE_PRINTSCREEN;
    if (chord && heldModifier_) {
      swallowed_[*heldModifier_] = true;
      heldModifier_.reset();
    }
    return routed;
  }

  SendHeldModifier(routed.bytes);
  if (IsAlt(key) || IsCtrl(key)) {
    heldModifier_ = key;
    return routed;
  }
  Append(routed.bytes, KeyBytes(key, true));
  return routed;
}

}  // namespace pc::window

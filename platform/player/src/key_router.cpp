// The routing of key events between the viewer and the keyboard (see key_router.h).
#include "platform/player/key_router.h"

#include "platform/core/key_positions.h"

namespace pc::player {
namespace {

using P = KeyPosition;

constexpr uint16_t At(P position) {
  return static_cast<uint16_t>(position);
}

// F1 ... F12 are consecutive positions.
constexpr uint16_t FunctionKey(int n) {
  return static_cast<uint16_t>(At(P::F1) + n - 1);
}

bool IsModifier(uint16_t position) {
  switch (static_cast<P>(position)) {
    case P::LeftAlt:
    case P::RightAlt:
    case P::LeftCtrl:
    case P::RightCtrl:
    case P::LeftShift:
    case P::RightShift:
      return true;
    default:
      return false;
  }
}

void Add(std::vector<KeyChange>& keys, uint16_t position, bool pressed) {
  if (const std::optional<KeyCode> key = PcKeyAt(position)) keys.push_back({*key, pressed});
}

}  // namespace

ViewerAction KeyRouter::ChordAction(uint16_t position) const {
  const bool alt = down_[At(P::LeftAlt)] || down_[At(P::RightAlt)];
  const bool ctrl = down_[At(P::LeftCtrl)] || down_[At(P::RightCtrl)];
  const bool shift = down_[At(P::LeftShift)] || down_[At(P::RightShift)];
  switch (position) {
    case At(P::Enter):
    case At(P::KeypadEnter):
      return alt ? ViewerAction::ToggleFullscreen : ViewerAction::None;
    case At(P::PrintScreen):
      return ViewerAction::Screenshot;
    case At(P::Pause):
      return ViewerAction::TogglePause;
    case FunctionKey(1):
      return ViewerAction::Help;
    case FunctionKey(2):
      return ViewerAction::TogglePause;
    case FunctionKey(3):
      return ViewerAction::Step;
    case FunctionKey(4):
      return ViewerAction::SeekStart;
    case FunctionKey(5):
      if (ctrl) return ViewerAction::Screenshot;
      return shift ? ViewerAction::SeekBackTenSeconds : ViewerAction::SeekBackSecond;
    case FunctionKey(6):
      return shift ? ViewerAction::SeekForwardTenSeconds : ViewerAction::SeekForwardSecond;
    case FunctionKey(7):
      return shift ? ViewerAction::NormalSpeed : ViewerAction::Slower;
    case FunctionKey(8):
      return ViewerAction::Faster;
    case FunctionKey(9):
      return ViewerAction::NextScaling;
    case FunctionKey(10):
      return ViewerAction::ToggleAspect;
    case FunctionKey(11):
      return ViewerAction::ToggleFullscreen;
    case FunctionKey(12):
      return ViewerAction::ToggleCrt;
    default:
      return ViewerAction::None;
  }
}

void KeyRouter::SendHeldModifier(std::vector<KeyChange>& keys) {
  if (!heldModifier_) return;
  Add(keys, *heldModifier_, true);
  heldModifier_.reset();
}

RoutedKey KeyRouter::Route(const KeyEvent& event) {
  RoutedKey routed;
  const uint16_t key = event.position;
  if (key >= KeyPositionLimit) return routed;

  if (!event.pressed) {
    // Down since before the run: its press was never the program's, nor is its release.
    if (!down_[key]) return routed;
    down_[key] = false;
    if (swallowed_[key]) {
      swallowed_[key] = false;
      return routed;
    }
    // A held-back modifier released on its own was a key like any other after all.
    SendHeldModifier(routed.keys);
    Add(routed.keys, key, false);
    return routed;
  }

  // The keyboard repeats a held key by itself; a viewer key's repeat says nothing new.
  if (event.repeat) return routed;

  down_[key] = true;
  if (const ViewerAction action = ChordAction(key); action != ViewerAction::None) {
    routed.action = action;
    swallowed_[key] = true;
    // The modifier of a chord belongs to the viewer too. A viewer key that needs none
    // leaves a modifier held back before it held back for what comes next.
    const bool chord = action == ViewerAction::ToggleFullscreen ? key != FunctionKey(11)
                       : action == ViewerAction::Screenshot     ? key == FunctionKey(5)
                                                                : true;
    if (chord && heldModifier_) {
      swallowed_[*heldModifier_] = true;
      heldModifier_.reset();
    }
    return routed;
  }

  SendHeldModifier(routed.keys);
  if (IsModifier(key)) {
    heldModifier_ = key;
    return routed;
  }
  Add(routed.keys, key, true);
  return routed;
}

}  // namespace pc::player

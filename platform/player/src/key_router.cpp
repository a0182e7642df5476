// The routing of key events between the viewer and the keyboard (see key_router.h).
#include "platform/player/key_router.h"

#include "platform/core/key_positions.h"

namespace pc::player {
namespace {

using P = KeyPosition;

constexpr uint16_t At(P position) {
  return static_cast<uint16_t>(position);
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
  const HeldModifiers held{down_[At(P::LeftShift)] || down_[At(P::RightShift)],
                           down_[At(P::LeftCtrl)] || down_[At(P::RightCtrl)],
                           down_[At(P::LeftAlt)] || down_[At(P::RightAlt)]};
  if (const KeyBinding* binding = BindingFor(key, held)) {
    routed.action = binding->action;
    swallowed_[key] = true;
    // The modifier of a chord belongs to the viewer too. A viewer key that needs none
    // leaves a modifier held back before it held back for what comes next.
    if (binding->modifier != Modifier::None && heldModifier_) {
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

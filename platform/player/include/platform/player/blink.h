// The blinking of a text screen with no program behind it (the screen a program left when it
// ended): the monitor goes on counting retraces, and the picture changes only when the
// cursor's or the blinking characters' phase does. Every front end that shows a left screen
// asks here when to draw it again.
#pragma once

#include <cstdint>

#include "platform/machine/pc_hardware.h"

namespace pc::player {

struct BlinkPhase {
  bool cursor = false;
  bool characters = false;
  bool operator==(const BlinkPhase&) const = default;
};

constexpr BlinkPhase BlinkPhaseAt(uint64_t retrace) {
  return {CursorVisible(retrace), BlinkOn(retrace)};
}

// The first retrace after `retrace` at which the phase may change: the cursor's blink is the
// shorter one, and the characters' a whole multiple of it.
constexpr uint64_t NextBlinkRetrace(uint64_t retrace) {
  static_assert(CharacterBlinkRetraces % CursorBlinkRetraces == 0);
  return (retrace / CursorBlinkRetraces + 1) * CursorBlinkRetraces;
}

}  // namespace pc::player

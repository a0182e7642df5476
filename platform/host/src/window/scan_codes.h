// The PC keyboard behind the window: SDL's key positions (USB usage codes) as the scan codes
// (set 1) that the same key sends on a PC keyboard.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/keys.h"

namespace pc::window {

// The PC key at that position; none for keys a PC keyboard lacks.
std::optional<KeyCode> PcKeyFor(SDL_Scancode scancode);

// The bytes the keyboard sends when the key goes down (or repeats) or comes up. Most keys
// send their code as PressBytes and ReleaseBytes have it; Print Screen and Pause send the
// longer sequences of their own (Pause nothing at all when released). Empty for keys a PC
// keyboard lacks.
std::vector<uint8_t> KeyBytes(SDL_Scancode scancode, bool pressed);

}  // namespace pc::window

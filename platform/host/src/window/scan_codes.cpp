/*
 * Hands SDL scancodes to the core's key table unchanged, after a range check. The static
 * assertions pin sample keys at compile time, so that the plain casts in PcKeyFor and KeyBytes
 * stay right.
 */
#include "window/scan_codes.h"

#include "platform/core/key_positions.h"

namespace pc::window {
namespace {

// SDL's scancodes are the USB usage IDs that the machine's table of key positions takes.
using P = KeyPosition;
// Both ends of the letters are checked: A against the table's own name, Z by its number.
static_assert(SDL_SCANCODE_A == static_cast<int>(P::A) && SDL_SCANCODE_Z == 0x1D);
static_assert(SDL_SCANCODE_1 == static_cast<int>(P::Digit1) && SDL_SCANCODE_0 == 0x27);
static_assert(SDL_SCANCODE_ESCAPE == static_cast<int>(P::Escape));
static_assert(SDL_SCANCODE_F1 == static_cast<int>(P::F1) && SDL_SCANCODE_F12 == 0x45);
static_assert(SDL_SCANCODE_PRINTSCREEN == static_cast<int>(P::PrintScreen));
static_assert(SDL_SCANCODE_PAUSE == static_cast<int>(P::Pause));
static_assert(SDL_SCANCODE_KP_1 == static_cast<int>(P::Keypad1) && SDL_SCANCODE_KP_0 == 0x62);
static_assert(SDL_SCANCODE_APPLICATION == static_cast<int>(P::Application));
static_assert(SDL_SCANCODE_INTERNATIONAL1 == static_cast<int>(P::International1));
static_assert(SDL_SCANCODE_LCTRL == static_cast<int>(P::LeftCtrl));
static_assert(SDL_SCANCODE_RGUI == static_cast<int>(P::RightGui));
// Keeps every scancode that IsPosition accepts within the uint16_t casts below.
static_assert(SDL_NUM_SCANCODES <= 0x10000);

// Refuses values outside SDL's range before the cast, which would wrap them onto other keys:
// 0x10004 would become 4, the position of A.
bool IsPosition(SDL_Scancode scancode) {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES;
}

}  // namespace

std::optional<KeyCode> PcKeyFor(SDL_Scancode scancode) {
  if (!IsPosition(scancode)) return std::nullopt;
  return PcKeyAt(static_cast<uint16_t>(scancode));
}

std::vector<uint8_t> KeyBytes(SDL_Scancode scancode, bool pressed) {
  if (!IsPosition(scancode)) return {};
  return KeyBytesAt(static_cast<uint16_t>(scancode), pressed);
}

}  // namespace pc::window

#include "platform/core/key_positions.h"

#include <array>

namespace pc {
namespace {

using P = KeyPosition;

struct Mapping {
  uint16_t position = 0;
  KeyCode key{};
};

constexpr Mapping Plain(P position, uint8_t code) {
  return {static_cast<uint16_t>(position), {code, false}};
}
constexpr Mapping Plain(int position, uint8_t code) {
  return {static_cast<uint16_t>(position), {code, false}};
}
constexpr Mapping Extended(P position, uint8_t code) {
  return {static_cast<uint16_t>(position), {code, true}};
}

constexpr int A = static_cast<int>(P::A);
constexpr int Digit1 = static_cast<int>(P::Digit1);
constexpr int F1 = static_cast<int>(P::F1);
constexpr int Keypad1 = static_cast<int>(P::Keypad1);
constexpr int International1 = static_cast<int>(P::International1);

// The keys of a 102-key PC keyboard and the Windows and Japanese keys of later ones. Letters
// are in alphabetical order by usage, not by scan code (which follows the rows).
constexpr Mapping Mappings[] = {
    Plain(A + 0, 0x1E),  Plain(A + 1, 0x30),  Plain(A + 2, 0x2E),  Plain(A + 3, 0x20),   // a b c d
    Plain(A + 4, 0x12),  Plain(A + 5, 0x21),  Plain(A + 6, 0x22),  Plain(A + 7, 0x23),   // e f g h
    Plain(A + 8, 0x17),  Plain(A + 9, 0x24),  Plain(A + 10, 0x25), Plain(A + 11, 0x26),  // i j k l
    Plain(A + 12, 0x32), Plain(A + 13, 0x31), Plain(A + 14, 0x18), Plain(A + 15, 0x19),  // m n o p
    Plain(A + 16, 0x10), Plain(A + 17, 0x13), Plain(A + 18, 0x1F), Plain(A + 19, 0x14),  // q r s t
    Plain(A + 20, 0x16), Plain(A + 21, 0x2F), Plain(A + 22, 0x11), Plain(A + 23, 0x2D),  // u v w x
    Plain(A + 24, 0x15), Plain(A + 25, 0x2C),                                            // y z
    // 1..9 then 0: scan codes 0x02..0x0B
    Plain(Digit1 + 0, 0x02), Plain(Digit1 + 1, 0x03), Plain(Digit1 + 2, 0x04),
    Plain(Digit1 + 3, 0x05), Plain(Digit1 + 4, 0x06), Plain(Digit1 + 5, 0x07),
    Plain(Digit1 + 6, 0x08), Plain(Digit1 + 7, 0x09), Plain(Digit1 + 8, 0x0A),
    Plain(Digit1 + 9, 0x0B),
    Plain(P::Enter, 0x1C), Plain(P::Escape, 0x01), Plain(P::Backspace, 0x0E),
    Plain(P::Tab, 0x0F), Plain(P::Space, 0x39), Plain(P::Minus, 0x0C), Plain(P::Equals, 0x0D),
    Plain(P::LeftBracket, 0x1A), Plain(P::RightBracket, 0x1B), Plain(P::Backslash, 0x2B),
    Plain(P::NonUsHash, 0x2B), Plain(P::Semicolon, 0x27), Plain(P::Apostrophe, 0x28),
    Plain(P::Grave, 0x29), Plain(P::Comma, 0x33), Plain(P::Period, 0x34), Plain(P::Slash, 0x35),
    Plain(P::CapsLock, 0x3A),
    // F1..F10 are 0x3B..0x44; F11 and F12 came later and sit apart.
    Plain(F1 + 0, 0x3B), Plain(F1 + 1, 0x3C), Plain(F1 + 2, 0x3D), Plain(F1 + 3, 0x3E),
    Plain(F1 + 4, 0x3F), Plain(F1 + 5, 0x40), Plain(F1 + 6, 0x41), Plain(F1 + 7, 0x42),
    Plain(F1 + 8, 0x43), Plain(F1 + 9, 0x44), Plain(F1 + 10, 0x57), Plain(F1 + 11, 0x58),
    Extended(P::PrintScreen, 0x37), Plain(P::ScrollLock, 0x46), Extended(P::Insert, 0x52),
    Extended(P::Home, 0x47), Extended(P::PageUp, 0x49), Extended(P::Delete, 0x53),
    Extended(P::End, 0x4F), Extended(P::PageDown, 0x51), Extended(P::Right, 0x4D),
    Extended(P::Left, 0x4B), Extended(P::Down, 0x50), Extended(P::Up, 0x48),
    Plain(P::NumLock, 0x45), Extended(P::KeypadDivide, 0x35), Plain(P::KeypadMultiply, 0x37),
    Plain(P::KeypadMinus, 0x4A), Plain(P::KeypadPlus, 0x4E), Extended(P::KeypadEnter, 0x1C),
    // Keypad 1..9 then 0, as the number pad's rows number them.
    Plain(Keypad1 + 0, 0x4F), Plain(Keypad1 + 1, 0x50), Plain(Keypad1 + 2, 0x51),
    Plain(Keypad1 + 3, 0x4B), Plain(Keypad1 + 4, 0x4C), Plain(Keypad1 + 5, 0x4D),
    Plain(Keypad1 + 6, 0x47), Plain(Keypad1 + 7, 0x48), Plain(Keypad1 + 8, 0x49),
    Plain(Keypad1 + 9, 0x52),
    Plain(P::KeypadPeriod, 0x53), Plain(P::NonUsBackslash, 0x56), Extended(P::Application, 0x5D),
    // International1..5: the Japanese keyboard's Ro, Katakana/Hiragana, Yen, Henkan, Muhenkan.
    Plain(International1 + 0, 0x73), Plain(International1 + 1, 0x70),
    Plain(International1 + 2, 0x7D), Plain(International1 + 3, 0x79),
    Plain(International1 + 4, 0x7B),
    Plain(P::LeftCtrl, 0x1D), Plain(P::LeftShift, 0x2A), Plain(P::LeftAlt, 0x38),
    Extended(P::LeftGui, 0x5B), Extended(P::RightCtrl, 0x1D), Plain(P::RightShift, 0x36),
    Extended(P::RightAlt, 0x38), Extended(P::RightGui, 0x5C),
};

constexpr size_t TableSize = 0x100;

// Indexed by position; scan code 0 marks a position without a PC key.
constexpr auto Table = [] {
  std::array<KeyCode, TableSize> table{};
  for (const Mapping& mapping : Mappings) table[mapping.position] = mapping.key;
  return table;
}();

}  // namespace

std::optional<KeyCode> PcKeyAt(uint16_t position) {
  if (position >= TableSize || Table[position].scanCode == 0) return std::nullopt;
  return Table[position];
}

std::vector<uint8_t> KeyBytesAt(uint16_t position, bool pressed) {
  // Print Screen sends a fake Shift around its code; Pause is a Ctrl+Num Lock sequence that
  // carries its own release and sends nothing when the key comes up.
  if (position == static_cast<uint16_t>(P::PrintScreen)) {
    if (pressed) return {0xE0, 0x2A, 0xE0, 0x37};
    return {0xE0, 0xB7, 0xE0, 0xAA};
  }
  if (position == static_cast<uint16_t>(P::Pause)) {
    if (pressed) return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    return {};
  }
  const std::optional<KeyCode> key = PcKeyAt(position);
  if (!key) return {};
  return pressed ? PressBytes(*key) : ReleaseBytes(*key);
}

}  // namespace pc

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

// The keys of a 102-key PC keyboard and the Windows and Japanese keys of later ones.
constexpr Mapping Mappings[] = {
    Plain(A + 0, 0x1E),       // a
    Plain(A + 1, 0x30),       // b
    Plain(A + 2, 0x2E),       // c
    Plain(A + 3, 0x20),       // d
    Plain(A + 4, 0x12),       // e
    Plain(A + 5, 0x21),       // f
    Plain(A + 6, 0x22),       // g
    Plain(A + 7, 0x23),       // h
    Plain(A + 8, 0x17),       // i
    Plain(A + 9, 0x24),       // j
    Plain(A + 10, 0x25),      // k
    Plain(A + 11, 0x26),      // l
    Plain(A + 12, 0x32),      // m
    Plain(A + 13, 0x31),      // n
    Plain(A + 14, 0x18),      // o
    Plain(A + 15, 0x19),      // p
    Plain(A + 16, 0x10),      // q
    Plain(A + 17, 0x13),      // r
    Plain(A + 18, 0x1F),      // s
    Plain(A + 19, 0x14),      // t
    Plain(A + 20, 0x16),      // u
    Plain(A + 21, 0x2F),      // v
    Plain(A + 22, 0x11),      // w
    Plain(A + 23, 0x2D),      // x
    Plain(A + 24, 0x15),      // y
    Plain(A + 25, 0x2C),      // z
    Plain(Digit1 + 0, 0x02),  // 1
    Plain(Digit1 + 1, 0x03),  // 2
    Plain(Digit1 + 2, 0x04),  // 3
    Plain(Digit1 + 3, 0x05),  // 4
    Plain(Digit1 + 4, 0x06),  // 5
    Plain(Digit1 + 5, 0x07),  // 6
    Plain(Digit1 + 6, 0x08),  // 7
    Plain(Digit1 + 7, 0x09),  // 8
    Plain(Digit1 + 8, 0x0A),  // 9
    Plain(Digit1 + 9, 0x0B),  // 0
    Plain(P::Enter, 0x1C),
    Plain(P::Escape, 0x01),
    Plain(P::Backspace, 0x0E),
    Plain(P::Tab, 0x0F),
    Plain(P::Space, 0x39),
    Plain(P::Minus, 0x0C),
    Plain(P::Equals, 0x0D),
    Plain(P::LeftBracket, 0x1A),
    Plain(P::RightBracket, 0x1B),
    Plain(P::Backslash, 0x2B),
    Plain(P::NonUsHash, 0x2B),
    Plain(P::Semicolon, 0x27),
    Plain(P::Apostrophe, 0x28),
    Plain(P::Grave, 0x29),
    Plain(P::Comma, 0x33),
    Plain(P::Period, 0x34),
    Plain(P::Slash, 0x35),
    Plain(P::CapsLock, 0x3A),
    Plain(F1 + 0, 0x3B),   // F1
    Plain(F1 + 1, 0x3C),   // F2
    Plain(F1 + 2, 0x3D),   // F3
    Plain(F1 + 3, 0x3E),   // F4
    Plain(F1 + 4, 0x3F),   // F5
    Plain(F1 + 5, 0x40),   // F6
    Plain(F1 + 6, 0x41),   // F7
    Plain(F1 + 7, 0x42),   // F8
    Plain(F1 + 8, 0x43),   // F9
    Plain(F1 + 9, 0x44),   // F10
    Plain(F1 + 10, 0x57),  // F11: F11 and F12 came later and sit apart
    Plain(F1 + 11, 0x58),  // F12: F11 and F12 came later and sit apart
    Extended(P::PrintScreen, 0x37),
    Plain(P::ScrollLock, 0x46),
    Extended(P::Insert, 0x52),
    Extended(P::Home, 0x47),
    Extended(P::PageUp, 0x49),
    Extended(P::Delete, 0x53),
    Extended(P::End, 0x4F),
    Extended(P::PageDown, 0x51),
    Extended(P::Right, 0x4D),
    Extended(P::Left, 0x4B),
    Extended(P::Down, 0x50),
    Extended(P::Up, 0x48),
    Plain(P::NumLock, 0x45),
    Extended(P::KeypadDivide, 0x35),
    Plain(P::KeypadMultiply, 0x37),
    Plain(P::KeypadMinus, 0x4A),
    Plain(P::KeypadPlus, 0x4E),
    Extended(P::KeypadEnter, 0x1C),
    Plain(Keypad1 + 0, 0x4F),  // keypad 1
    Plain(Keypad1 + 1, 0x50),  // keypad 2
    Plain(Keypad1 + 2, 0x51),  // keypad 3
    Plain(Keypad1 + 3, 0x4B),  // keypad 4
    Plain(Keypad1 + 4, 0x4C),  // keypad 5
    Plain(Keypad1 + 5, 0x4D),  // keypad 6
    Plain(Keypad1 + 6, 0x47),  // keypad 7
    Plain(Keypad1 + 7, 0x48),  // keypad 8
    Plain(Keypad1 + 8, 0x49),  // keypad 9
    Plain(Keypad1 + 9, 0x52),  // keypad 0
    Plain(P::KeypadPeriod, 0x53),
    Plain(P::NonUsBackslash, 0x56),
    Extended(P::Application, 0x5D),
    Plain(International1 + 0, 0x73),  // Ro
    Plain(International1 + 1, 0x70),  // Katakana/Hiragana
    Plain(International1 + 2, 0x7D),  // Yen
    Plain(International1 + 3, 0x79),  // Henkan
    Plain(International1 + 4, 0x7B),  // Muhenkan
    Plain(P::LeftCtrl, 0x1D),
    Plain(P::LeftShift, 0x2A),
    Plain(P::LeftAlt, 0x38),
    Extended(P::LeftGui, 0x5B),
    Extended(P::RightCtrl, 0x1D),
    Plain(P::RightShift, 0x36),
    Extended(P::RightAlt, 0x38),
    Extended(P::RightGui, 0x5C),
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

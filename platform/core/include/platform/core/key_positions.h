// Keys by their position on the keyboard, as the USB HID keyboard page numbers them (the
// usage IDs that SDL's scancodes and the browser's KeyboardEvent.code both stand for), and
// the scan codes (set 1) that the key at the same position sends on a PC keyboard. Every
// backend with a real keyboard turns its key events into the PC's bytes through this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/keys.h"

namespace pc {

// The usage IDs the table needs names for (keyboard page 0x07).
enum class KeyPosition : uint16_t {
  A = 0x04,       // ... Z = 0x1D, in alphabetical order
  Digit1 = 0x1E,  // ... Digit9 = 0x26, then Digit0 = 0x27
  Enter = 0x28,
  Escape = 0x29,
  Backspace = 0x2A,
  Tab = 0x2B,
  Space = 0x2C,
  Minus = 0x2D,
  Equals = 0x2E,
  LeftBracket = 0x2F,
  RightBracket = 0x30,
  Backslash = 0x31,
  NonUsHash = 0x32,
  Semicolon = 0x33,
  Apostrophe = 0x34,
  Grave = 0x35,
  Comma = 0x36,
  Period = 0x37,
  Slash = 0x38,
  CapsLock = 0x39,
  F1 = 0x3A,  // ... F12 = 0x45
  PrintScreen = 0x46,
  ScrollLock = 0x47,
  Pause = 0x48,
  Insert = 0x49,
  Home = 0x4A,
  PageUp = 0x4B,
  Delete = 0x4C,
  End = 0x4D,
  PageDown = 0x4E,
  Right = 0x4F,
  Left = 0x50,
  Down = 0x51,
  Up = 0x52,
  NumLock = 0x53,
  KeypadDivide = 0x54,
  KeypadMultiply = 0x55,
  KeypadMinus = 0x56,
  KeypadPlus = 0x57,
  KeypadEnter = 0x58,
  Keypad1 = 0x59,  // ... Keypad9 = 0x61, then Keypad0 = 0x62
  KeypadPeriod = 0x63,
  NonUsBackslash = 0x64,
  Application = 0x65,
  International1 = 0x87,  // ... International5 = 0x8B
  LeftCtrl = 0xE0,
  LeftShift = 0xE1,
  LeftAlt = 0xE2,
  LeftGui = 0xE3,
  RightCtrl = 0xE4,
  RightShift = 0xE5,
  RightAlt = 0xE6,
  RightGui = 0xE7,
};

// The position the browser names `code` (KeyboardEvent.code: "KeyA", "Digit1", "F5",
// "Numpad7", "ArrowLeft", "ShiftLeft", ...); none for names of keys a PC keyboard lacks.
std::optional<uint16_t> KeyPositionNamed(std::string_view code);

// The PC key at that position; none for positions a PC keyboard lacks.
std::optional<KeyCode> PcKeyAt(uint16_t position);

// The bytes the keyboard sends when the key at `position` goes down (or repeats) or comes up.
// Most keys send PressBytes and ReleaseBytes of their code; Print Screen and Pause send the
// longer sequences of their own (Pause nothing at all when released). Empty for positions a
// PC keyboard lacks.
std::vector<uint8_t> KeyBytesAt(uint16_t position, bool pressed);

}  // namespace pc

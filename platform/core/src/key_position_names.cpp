// The browser's names of key positions (KeyboardEvent.code) as usage IDs, so that the page
// hands the machine the name it gets and keeps no table of its own.
#include "platform/core/key_positions.h"

namespace pc {
namespace {

struct Named {
  std::string_view code;
  uint16_t position = 0;
};

// Every position of the PC key table but the letters, digits, F keys and keypad digits, which
// KeyPositionNamed counts out.
constexpr Named Names[] = {
    {"Enter", 0x28},
    {"Escape", 0x29},
    {"Backspace", 0x2A},
    {"Tab", 0x2B},
    {"Space", 0x2C},
    {"Minus", 0x2D},
    {"Equal", 0x2E},
    {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},
    {"Backslash", 0x31},
    {"Semicolon", 0x33},
    {"Quote", 0x34},
    {"Backquote", 0x35},
    {"Comma", 0x36},
    {"Period", 0x37},
    {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"PrintScreen", 0x46},
    {"ScrollLock", 0x47},
    {"Pause", 0x48},
    {"Insert", 0x49},
    {"Home", 0x4A},
    {"PageUp", 0x4B},
    {"Delete", 0x4C},
    {"End", 0x4D},
    {"PageDown", 0x4E},
    {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},
    {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumLock", 0x53},
    {"NumpadDivide", 0x54},
    {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},
    {"Numpad0", 0x62},
    {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},
    {"ContextMenu", 0x65},
    {"IntlRo", 0x87},
    {"KanaMode", 0x88},
    {"IntlYen", 0x89},
    {"Convert", 0x8A},
    {"NonConvert", 0x8B},
    {"ControlLeft", 0xE0},
    {"ShiftLeft", 0xE1},
    {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4},
    {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},
    {"MetaRight", 0xE7},
    // The names older browsers gave the Windows keys.
    {"OSLeft", 0xE3},
    {"OSRight", 0xE7},
};

// "Key" + A..Z, "Digit" + 1..9, "F" + 1..12, "Numpad" + 1..9: the n-th of a run of
// positions, counted by a letter or by a number from 1 (written without a leading zero).
std::optional<uint16_t> Counted(std::string_view code, std::string_view prefix, bool letter,
                                int count, KeyPosition first) {
  if (code.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view rest = code.substr(prefix.size());
  int n = -1;
  if (letter) {
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') n = rest[0] - 'A';
  } else if (!rest.empty() && rest.size() <= 2 && rest[0] != '0') {
    n = 0;
    for (const char c : rest) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    n -= 1;
  }
  if (n < 0 || n >= count) return std::nullopt;
  return static_cast<uint16_t>(static_cast<int>(first) + n);
}

}  // namespace

std::optional<uint16_t> KeyPositionNamed(std::string_view code) {
  for (const Named& named : Names) {
    if (named.code == code) return named.position;
  }
  if (code == "Digit0") return static_cast<uint16_t>(0x27);
  if (auto at = Counted(code, "Key", true, 26, KeyPosition::A)) return at;
  if (auto at = Counted(code, "Digit", false, 9, KeyPosition::Digit1)) return at;
  if (auto at = Counted(code, "F", false, 12, KeyPosition::F1)) return at;
  return Counted(code, "Numpad", false, 9, KeyPosition::Keypad1);
}

}  // namespace pc

// The PC keyboard as a sender of scan codes (set 1): a press sends the key number, a release
// the key number + 128, an extended key sends 0xE0 before either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct KeyCode {
  uint8_t scanCode = 0;
  bool extended = false;
  bool operator==(const KeyCode&) const = default;
};

inline constexpr uint8_t ExtendedPrefix = 0xE0;
inline constexpr uint8_t ReleaseBit = 0x80;

// Names as the command line takes them: esc, space, enter, a..z, 0..9, f1..f12, left, ...
std::optional<KeyCode> KeyByName(std::string_view name);
const std::vector<std::string>& KeyNames();
// The name of `key` as KeyNames() has it; "?" for a key without one.
std::string KeyName(KeyCode key);

// The bytes the keyboard sends for a press or a release of `key`.
std::vector<uint8_t> PressBytes(KeyCode key);
std::vector<uint8_t> ReleaseBytes(KeyCode key);

// Keys held down repeat: the first repeat after TypematicDelayMs, then 10.9 per second.
inline constexpr uint64_t TypematicDelayMs = 500;
inline constexpr double TypematicRateHz = 10.9;

}  // namespace pc

// How the window shows the picture: its scaling, the shape it keeps, the CRT look and full
// screen. The command line and the settings file name them by the words below, read once
// into these values; the window's keys change them and the settings file keeps them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace pc {

// Sharp: whole factors, then linear; integer: whole factors only, black around; nearest or
// linear straight to the picture's rectangle (window/scaling.h).
enum class Scaling { Sharp, Integer, Nearest, Linear };
enum class Aspect { Monitor, Square };  // 4:3, 1:1

// Their words, in the order of the values.
inline constexpr const char* ScalingNames[] = {"sharp", "integer", "nearest", "linear"};
inline constexpr const char* AspectNames[] = {"4:3", "1:1"};

inline const char* ScalingName(Scaling scaling) {
  return ScalingNames[static_cast<size_t>(scaling)];
}
inline const char* AspectName(Aspect aspect) {
  return AspectNames[static_cast<size_t>(aspect)];
}

// The value whose word is `name` in `names` (ScalingNames or AspectNames), if any.
template <typename Value, size_t N>
std::optional<Value> ByName(const char* const (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<Value>(i);
  }
  return std::nullopt;
}

struct WindowLooks {
  Scaling scaling = Scaling::Sharp;
  Aspect aspect = Aspect::Monitor;
  bool crt = false;  // the look of a VGA monitor
  bool fullscreen = false;
};

}  // namespace pc

// Machine time. The VGA's 25.175 MHz pixel clock is the unit: a mode-0x13 frame is 800 x 449
// clocks, so retraces fall due at exactly 25,175,000 / 359,200 = 70.086 Hz and a millisecond
// is a whole number of clocks. Integer time keeps every run free of drift and rounding.
#pragma once

#include <cstdint>

namespace pc {

using Ticks = uint64_t;

inline constexpr Ticks PixelClockHz = 25'175'000;
inline constexpr Ticks TicksPerRetrace = 800 * 449;
inline constexpr Ticks TicksPerMs = PixelClockHz / 1000;
inline constexpr double RetraceHz = static_cast<double>(PixelClockHz) / TicksPerRetrace;

// The n-th retrace (the first is 1) falls due n periods after the machine starts.
constexpr Ticks RetraceTime(uint64_t retrace) {
  return retrace * TicksPerRetrace;
}

}  // namespace pc

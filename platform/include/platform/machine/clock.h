// Machine time, the same on every machine that keeps a virtual clock (the hosted machine and
// the DOS test builds). The VGA's 25.175 MHz pixel clock is the unit: a mode-0x13 frame is
// 800 x 449 clocks, so retraces fall due at exactly 25,175,000 / 359,200 = 70.086 Hz and a
// millisecond is a whole number of clocks. Integer time keeps every run free of drift and
// rounding. Freestanding: only platform/types.h.
#pragma once

#include "platform/types.h"

namespace pc {

using Ticks = uint64_t;

inline constexpr Ticks PixelClockHz = 25'175'000;
inline constexpr Ticks TicksPerRetrace = 800 * 449;
inline constexpr Ticks TicksPerMs = PixelClockHz / 1000;
inline constexpr double RetraceHz = static_cast<double>(PixelClockHz) / TicksPerRetrace;

// A port read on the ISA bus takes about a microsecond of machine time.
inline constexpr Ticks PortReadTicks = 25;

// The n-th retrace (the first is 1) falls due n periods after the machine starts.
constexpr Ticks RetraceTime(uint64_t retrace) {
  return retrace * TicksPerRetrace;
}

// Where a wait for the vertical retrace that starts at `now` ends: a retrace lasts a moment,
// and one that is under way when the wait starts does not count.
constexpr Ticks NextRetraceTime(Ticks now) {
  return RetraceTime(now / TicksPerRetrace + 1);
}

// Where the machine's clock stands: the moment, and the retraces begun so far.
struct MachineClock {
  Ticks now = 0;
  uint64_t retraces = 0;
};

// Moves `clock` to `target` through the moments due on the way, in order: the key bytes due
// up to the next stop, each one delivered (an interrupt) at its moment, then the retrace
// when one falls due there. `steps` is what the machine does at them:
//   Ticks Stop(Ticks stop)                  `stop`, or an earlier moment the machine ends at
//   void WaitUntil(Ticks stop)              keeps real time up with machine time, if it must
//   bool NextKeyByte(Ticks stop, uint8_t& byte, Ticks& at)
//                                           the next byte due by `stop`, when one may come now
//   void DeliverKeyByte(uint8_t byte)       a byte from the keyboard
//   void Retrace(uint64_t retrace)          the retrace `retrace` began
//   void Reached(Ticks stop)                the clock came to `stop`
template <typename Steps>
void AdvanceMachineTime(MachineClock& clock, Ticks target, Steps& steps) {
  for (;;) {
    const Ticks nextRetrace = RetraceTime(clock.retraces + 1);
    const Ticks stop = steps.Stop(target < nextRetrace ? target : nextRetrace);
    steps.WaitUntil(stop);
    uint8_t byte = 0;
    Ticks at = 0;
    while (steps.NextKeyByte(stop, byte, at)) {
      const Ticks arrival = at < stop ? at : stop;
      if (arrival > clock.now) clock.now = arrival;
      steps.DeliverKeyByte(byte);
    }
    clock.now = stop;
    if (stop == nextRetrace) {
      ++clock.retraces;
      steps.Retrace(clock.retraces);
    }
    steps.Reached(stop);
    if (stop == target) return;
  }
}

}  // namespace pc

// The seam between the machine and what it runs on. A backend owns time and input (how
// long machine time takes in the real world, which key bytes arrive when); display sinks
// receive what the monitor shows at every retrace. The headless backend runs on virtual
// time with a key script; the window backend sleeps on a monotonic clock and shows a window.
#pragma once

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/display.h"

namespace pc {

class Backend {
 public:
  virtual ~Backend() = default;
  // Machine time is about to reach `ticks`: a real-time backend sleeps until then (never
  // spins); a virtual-time one returns at once.
  virtual void WaitUntil(Ticks ticks) = 0;
  // The next key byte that the keyboard sends at or before `upTo`, in order; false when none.
  // `at` is when it is sent (never before the time already reached).
  virtual bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) = 0;
  // True once the person watching asked to end the run (window closed, Ctrl+C).
  virtual bool QuitRequested() { return false; }
};

// Virtual time with a keyboard nobody touches: for tests and benchmarks that drive a machine
// directly.
class NullBackend : public Backend {
 public:
  void WaitUntil(Ticks) override {}
  bool NextKeyByte(Ticks, uint8_t&, Ticks&) override { return false; }
};

class DisplaySink {
 public:
  virtual ~DisplaySink() = default;
  // A retrace fell due; `display` is what the monitor shows at that moment.
  virtual void Retrace(const DisplayState& display, uint64_t retrace) = 0;
  // The program has ended; `display` is what is left on the screen.
  virtual void Finish(const DisplayState& display, uint64_t retrace) {
    (void)display, (void)retrace;
  }
};

}  // namespace pc

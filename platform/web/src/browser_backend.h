// Real time in the browser. Tick t of the machine falls due t / 25,175,000 s after the start
// on the page's monotonic clock (performance.now()); every deadline counts from the start, so
// late wakeups never add up. A wait gives the page back to the browser: the PageSleeper
// unwinds the program's stack (Asyncify) into a timer, so no processor time is spent waiting
// and the page goes on drawing and taking keys. When the machine falls far behind (a hidden
// tab, whose timers the browser slows to one a second), it skips the time it missed instead
// of racing through it, as the window does.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "page_sleeper.h"
#include "platform/core/backend.h"

namespace pc::web {

class BrowserBackend final : public Backend {
 public:
  // Further behind than this, the machine skips the time it missed.
  static constexpr double MaxLagMs = 100;

  // Tick 0 of the machine is now.
  void Start();
  void WaitUntil(Ticks ticks) override;
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override;
  bool QuitRequested() override { return quit_; }

  // Key bytes sent now, in order.
  void QueueKeyBytes(const std::vector<uint8_t>& bytes);
  // Ends the run: the program's next wait returns at once and finds the request.
  void RequestQuit() {
    quit_ = true;
    sleeper_.Nudge();
  }

  // The machine tick that a moment of the page's clock (in ms) falls in.
  Ticks TicksAt(double ms) const;

 private:
  double TimeOf(Ticks ticks) const;

  struct StampedByte {
    uint8_t byte = 0;
    double whenMs = 0;
  };

  PageSleeper sleeper_;
  double startMs_ = 0;
  std::deque<StampedByte> keys_;
  Ticks reached_ = 0;  // machine time the program has already been told has passed
  bool quit_ = false;
};

}  // namespace pc::web

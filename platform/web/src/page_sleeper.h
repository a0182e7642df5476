// The page's clock and its sleep, under the player's real-time clock. Time is the page's
// monotonic clock (performance.now()). A sleep gives the page back to the browser: Asyncify
// unwinds the program's stack into a timer (library.js), so no processor time is spent
// waiting and the page goes on drawing and taking keys meanwhile; a sleep with no deadline (a
// paused machine, an ended program) sets no timer at all. A Nudge, which comes from the
// page's own calls while the program sleeps, ends the sleep as soon as that call has returned
// to the browser.
#pragma once

#include "platform/player/real_time.h"

namespace pc::web {

class PageSleeper final : public player::Sleeper {
 public:
  player::Nanoseconds Now() const override;
  void SleepUntil(player::Nanoseconds deadline) override;
  void Nudge() override;

 private:
  bool asleep_ = false;
  bool nudged_ = false;
};

}  // namespace pc::web

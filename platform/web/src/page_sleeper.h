// The page's clock and its sleep. Time is the page's monotonic clock (performance.now()). A
// sleep gives the page back to the browser: Asyncify unwinds the program's stack into a timer
// (library.js), so no processor time is spent waiting and the page goes on drawing and taking
// keys meanwhile; a sleep with no deadline (a paused machine) sets no timer at all. A Nudge,
// which comes from the page's own calls while the program sleeps, ends the sleep as soon as
// that call has returned to the browser.
#pragma once

#include <chrono>

namespace pc::web {

class PageSleeper {
 public:
  using Nanoseconds = std::chrono::nanoseconds;
  static constexpr Nanoseconds Forever = Nanoseconds::max();

  Nanoseconds Now() const;
  void SleepUntil(Nanoseconds deadline);
  void Nudge();

 private:
  bool asleep_ = false;
  bool nudged_ = false;
};

}  // namespace pc::web

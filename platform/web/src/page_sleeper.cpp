#include "page_sleeper.h"

#include <emscripten.h>

#include <cmath>

extern "C" {
// library.js: sleeps `ms` milliseconds (< 0: until woken), or until intros_wake.
void intros_sleep(double ms);
void intros_wake();
}

namespace pc::web {

player::Nanoseconds PageSleeper::Now() const {
  return player::Nanoseconds(std::llround(emscripten_get_now() * 1e6));
}

void PageSleeper::SleepUntil(player::Nanoseconds deadline) {
  if (nudged_) {
    nudged_ = false;
    return;
  }
  double ms = -1;
  if (deadline != Forever) {
    const player::Nanoseconds left = deadline - Now();
    if (left.count() <= 0) return;
    // Timers fire at the earliest after their delay, so the wakeup is never early.
    ms = std::ceil(static_cast<double>(left.count()) / 1e6);
  }
  asleep_ = true;
  intros_sleep(ms);
  asleep_ = false;
  nudged_ = false;
}

void PageSleeper::Nudge() {
  nudged_ = true;
  if (asleep_) intros_wake();
}

}  // namespace pc::web

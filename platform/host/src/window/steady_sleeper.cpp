/*
 * A clock counted from the object's own construction, and a sleep on a condition variable that
 * Nudge ends early.
 */
#include "window/steady_sleeper.h"

namespace pc::window {

player::Nanoseconds SteadySleeper::Now() const {
  return std::chrono::duration_cast<player::Nanoseconds>(std::chrono::steady_clock::now() -
                                                         origin_);
}

void SteadySleeper::SleepUntil(player::Nanoseconds deadline) {
  std::unique_lock lock(mutex_);
  if (deadline == Forever) {
    wakeup_.wait(lock, [this] { return nudged_; });
  } else {
    wakeup_.wait_until(lock, origin_ + deadline, [this] { return nudged_; });
  }
  // Cleared under the lock: a nudge sent before the sleep ends it at once, and ends only one.
  nudged_ = false;
}

void SteadySleeper::Nudge() {
  {
    std::lock_guard lock(mutex_);
    nudged_ = true;
  }
  wakeup_.notify_all();
}

}  // namespace pc::window

/*
 * Waits until machine ticks fall due. Sleeping is a timed wait on a flag that Interrupt sets and
 * nothing clears; WaitUntil sleeps to a tick's deadline, or moves the start forward when it is
 * more than MaxLag late.
 */
#include "window/real_time.h"

namespace pc::window {

Nanoseconds SteadySleeper::Now() const {
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now() - origin_);
}

void SteadySleeper::SleepUntil(Nanoseconds deadline) {
  std::unique_lock lock(mutex_);
  wakeup_.wait_until(lock, origin_ + deadline, [this] { return interrupted_; });
}

void SteadySleeper::Interrupt() {
  {
    // Setting the flag under the mutex keeps a sleeper from missing it between its check and its
    // wait.
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  wakeup_.notify_all();
}

void MachineClock::WaitUntil(Ticks ticks) {
  const Nanoseconds deadline = TimeOf(ticks);
  const Nanoseconds now = sleeper_.Now();
  if (now < deadline) {
    sleeper_.SleepUntil(deadline);
  } else if (now - deadline > MaxLag) {
    // Far behind: from here on, this tick counts as due now.
    start_ns_.fetch_add((now - deadline).count(), std::memory_order_relaxed);
  }
}

}  // namespace pc::window

// Machine time against the real world. Tick t of the machine falls due t / 25,175,000 s after
// the run starts, on a monotonic clock. Every deadline counts from the start, never from the
// last wakeup, so late wakeups do not add up: the n-th retrace is due n / 70.086 s after the
// start however long the run and whatever the monitor's refresh. Only when the machine falls
// far behind (the process was stopped, the system suspended) is the start moved up, so that
// the program carries on at its pace instead of racing through the time it missed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/core/clock.h"

namespace pc::window {

using Nanoseconds = std::chrono::nanoseconds;

// One tick is exactly 40,000 / 1,007 ns (10^9 / 25,175,000); integer arithmetic keeps it so.
inline constexpr uint64_t NsPerTickNumerator = 40'000;
inline constexpr uint64_t NsPerTickDenominator = 1'007;

constexpr Nanoseconds TicksToDuration(Ticks ticks) {
  return Nanoseconds(static_cast<int64_t>(ticks / NsPerTickDenominator * NsPerTickNumerator +
                                          ticks % NsPerTickDenominator * NsPerTickNumerator /
                                              NsPerTickDenominator));
}

// The last tick that has begun by `duration` (the largest t with TicksToDuration(t) <=
// duration), so that TimeOf and TicksAt undo each other; 0 for durations before the start.
constexpr Ticks DurationToTicks(Nanoseconds duration) {
  if (duration.count() < 0) return 0;
  const auto next = static_cast<uint64_t>(duration.count()) + 1;
  const uint64_t whole = next / NsPerTickNumerator;
  const uint64_t part = next % NsPerTickNumerator;
  if (part == 0) return whole * NsPerTickDenominator - 1;
  return whole * NsPerTickDenominator + (part * NsPerTickDenominator - 1) / NsPerTickNumerator;
}

// A monotonic clock that can sleep; the real one, or a fake one in tests.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  // Time since a fixed origin of the clock's own.
  virtual Nanoseconds Now() const = 0;
  // Sleeps until Now() >= `deadline`, or until Interrupt().
  virtual void SleepUntil(Nanoseconds deadline) = 0;
  // Ends every sleep at once, now and later.
  virtual void Interrupt() = 0;
};

// std::chrono::steady_clock.
class SteadySleeper final : public Sleeper {
 public:
  Nanoseconds Now() const override;
  void SleepUntil(Nanoseconds deadline) override;
  void Interrupt() override;

 private:
  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wakeup_;
  bool interrupted_ = false;
};

class MachineClock {
 public:
  // Further behind than this, the machine skips the time it missed rather than race.
  static constexpr Nanoseconds MaxLag = std::chrono::milliseconds(100);

  explicit MachineClock(Sleeper& sleeper) : sleeper_(sleeper) {}

  // Tick 0 is now.
  void Start() { start_ns_ = sleeper_.Now().count(); }
  // Returns when tick `ticks` is due (at once when it is already past).
  void WaitUntil(Ticks ticks);
  // The machine tick that a moment of the clock falls in (0 before the start).
  Ticks TicksAt(Nanoseconds when) const { return DurationToTicks(when - Start_()); }
  // The moment of the clock when tick `ticks` falls due.
  Nanoseconds TimeOf(Ticks ticks) const { return Start_() + TicksToDuration(ticks); }
  Nanoseconds Now() const { return sleeper_.Now(); }

 private:
  Nanoseconds Start_() const { return Nanoseconds(start_ns_.load(std::memory_order_relaxed)); }

  Sleeper& sleeper_;
  // Read by the window's thread to stamp keys, moved by the program's thread.
  std::atomic<int64_t> start_ns_{0};
};

}  // namespace pc::window

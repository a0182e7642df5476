// Machine time against the real world, for every front end (the window, the page). Tick t of
// the machine falls due t / 25,175,000 s after the run starts, on a monotonic clock. Every
// deadline counts from the start, never from the last wakeup, so late wakeups do not add up:
// the n-th retrace is due n / 70.086 s after the start however long the run and whatever the
// monitor's refresh. Only when the machine falls far behind (the process was stopped, the
// system suspended, a hidden browser tab) is the start moved up, so that the program carries
// on at its pace instead of racing through the time it missed.
//
// Threads: the program waits (WaitUntil) and the front end sets the pace, from two threads
// (the window) or from one between the program's waits (the page); a mutex keeps the two
// apart, and every wait goes through the Sleeper.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/core/clock.h"

namespace pc::player {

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

// A monotonic clock that can sleep: each front end brings its own (the window's on
// std::chrono::steady_clock, the page's on the browser's clock with a sleep that returns to
// the browser), and the tests a fake one. Everything here waits through it and nothing else,
// so that the same code runs with a second thread (the window's) or without (the page's).
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  // Time since a fixed origin of the clock's own.
  virtual Nanoseconds Now() const = 0;
  // Sleeps until Now() >= `deadline` (Forever: with no deadline) or until Nudge().
  virtual void SleepUntil(Nanoseconds deadline) = 0;
  // Ends the sleep under way, or the next one if none is (the nudge is sticky, so none is lost
  // between a look at what is waited for and the sleep), so that the sleeper looks again.
  virtual void Nudge() = 0;

  static constexpr Nanoseconds Forever = Nanoseconds::max();
};

// How fast machine time passes against real time.
enum class Speed { Quarter, Half, Normal, Double, Quadruple, Unlimited };

inline constexpr Speed SlowestSpeed = Speed::Quarter;
inline constexpr Speed FastestSpeed = Speed::Unlimited;

// "1/4x", ..., "4x", "max".
const char* SpeedName(Speed speed);

// The machine's pace: real time at a speed, paused (no tick falls due), and running ahead (up
// to a tick, everything falls due at once: a step, a seek, a replay), after which the pace
// goes on from that tick. Machine time is a line through an anchor (a moment of the clock and
// the tick due then) at the speed's slope; every change of pace moves the anchor to where the
// machine is, so that nothing jumps.
class MachineClock {
 public:
  // Further behind than this, the machine skips the time it missed rather than race.
  static constexpr Nanoseconds MaxLag = std::chrono::milliseconds(100);

  explicit MachineClock(Sleeper& sleeper) : sleeper_(sleeper) {}

  // Tick `at` (the machine's start: 0) is now, or was at `when`; the pace stays as it was.
  void Start(Ticks at = 0);
  void Start(Ticks at, Nanoseconds when);
  // For the program's thread: returns when tick `ticks` is due (at once when it is already
  // past), or as soon as `stop` holds (looked at again after every Nudge()).
  void WaitUntil(Ticks ticks, const std::function<bool()>& stop = {});
  // The machine tick that a moment of the clock falls in (never before the anchor).
  Ticks TicksAt(Nanoseconds when) const;
  // The moment of the clock when tick `ticks` falls due (Forever while paused).
  Nanoseconds TimeOf(Ticks ticks) const;
  Nanoseconds Now() const { return sleeper_.Now(); }

  // For the window's thread.
  void SetPaused(bool paused);
  void SetSpeed(Speed speed);
  // Every tick up to `ticks` falls due at once; then the pace goes on from there.
  void RunAheadTo(Ticks ticks);
  bool paused() const;
  Speed speed() const;
  bool runningAhead() const;
  // The tick a paused machine holds at, or a machine running ahead runs to; none while it
  // plays.
  std::optional<Ticks> Destination() const;
  // Playing at a speed of real time: neither paused, running ahead, nor as fast as it goes.
  bool paced() const;

 private:
  // Moves the anchor to tick `ticks` at `now` (the mutex held).
  void Anchor(Ticks ticks, Nanoseconds now);
  Ticks TicksAtLocked(Nanoseconds when) const;
  Nanoseconds TimeOfLocked(Ticks ticks) const;

  Sleeper& sleeper_;
  mutable std::mutex mutex_;
  Nanoseconds anchorTime_{0};
  Ticks anchorTicks_ = 0;
  Speed speed_ = Speed::Normal;
  bool paused_ = false;
  bool ahead_ = false;
  Ticks aheadTo_ = 0;
};

}  // namespace pc::player

// The machine's pace against real time (see real_time.h).
#include "platform/player/real_time.h"

#include <algorithm>

namespace pc::player {
namespace {

// The speed as a fraction: machine time = real time * numerator / denominator.
struct Ratio {
  int64_t numerator = 1;
  int64_t denominator = 1;
};

// Unlimited has no ratio of its own: TicksAtLocked and TimeOfLocked both return before asking for
// one.
Ratio RatioOf(Speed speed) {
  switch (speed) {
    case Speed::Quarter:
      return {1, 4};
    case Speed::Half:
      return {1, 2};
    case Speed::Double:
      return {2, 1};
    case Speed::Quadruple:
      return {4, 1};
    case Speed::Normal:
    case Speed::Unlimited:
      break;
  }
  return {1, 1};
}

}  // namespace

const char* SpeedName(Speed speed) {
  switch (speed) {
    case Speed::Quarter:
      return "1/4x";
    case Speed::Half:
      return "1/2x";
    case Speed::Normal:
      return "1x";
    case Speed::Double:
      return "2x";
    case Speed::Quadruple:
      return "4x";
    case Speed::Unlimited:
      return "max";
  }
  return "1x";
}

// Ties a tick to a real time; both conversions count from this pair at the current speed. The
// caller holds mutex_.
void MachineClock::Anchor(Ticks ticks, Nanoseconds now) {
  anchorTicks_ = ticks;
  anchorTime_ = now;
}

void MachineClock::Start(Ticks at) {
  Start(at, sleeper_.Now());
}

// Ends a run ahead, but leaves the pause and the speed as they were.
void MachineClock::Start(Ticks at, Nanoseconds when) {
  std::lock_guard lock(mutex_);
  ahead_ = false;
  Anchor(at, when);
}

Ticks MachineClock::TicksAtLocked(Nanoseconds when) const {
  // During a run ahead the target already counts as the present tick, whatever the real time.
  if (ahead_) return std::max(anchorTicks_, aheadTo_);
  if (paused_ || speed_ == Speed::Unlimited || when <= anchorTime_) return anchorTicks_;
  const Ratio ratio = RatioOf(speed_);
  // Multiplying first keeps the precision: at Quarter, 100 ms of real time give 100 * 1 / 4 = 25
  // ms of machine time.
  return anchorTicks_ + DurationToTicks((when - anchorTime_) * ratio.numerator / ratio.denominator);
}

Nanoseconds MachineClock::TimeOfLocked(Ticks ticks) const {
  if (ticks <= anchorTicks_ || speed_ == Speed::Unlimited) return anchorTime_;
  if (paused_) return Sleeper::Forever;
  const Ratio ratio = RatioOf(speed_);
  // The ratio turned over: at Double, a tick 100 ms of machine time past the anchor is due after
  // 50 ms.
  return anchorTime_ + TicksToDuration(ticks - anchorTicks_) * ratio.denominator / ratio.numerator;
}

Ticks MachineClock::TicksAt(Nanoseconds when) const {
  std::lock_guard lock(mutex_);
  return TicksAtLocked(when);
}

Nanoseconds MachineClock::TimeOf(Ticks ticks) const {
  std::lock_guard lock(mutex_);
  return TimeOfLocked(ticks);
}

// Each sleep is followed by a full recheck, since pause, speed or target may have changed
// meanwhile. `stop` is called with mutex_ held.
void MachineClock::WaitUntil(Ticks ticks, const std::function<bool()>& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop && stop()) return;
    const Nanoseconds now = sleeper_.Now();
    if (ahead_) {
      if (ticks <= aheadTo_) return;
      // Arrived: the pace goes on from where the run ahead ended.
      ahead_ = false;
      Anchor(aheadTo_, now);
    }
    // No waiting here, but the anchor follows the machine and never moves back, so a later change
    // of speed counts from the tick reached.
    if (speed_ == Speed::Unlimited && !paused_) {
      Anchor(std::max(ticks, anchorTicks_), now);
      return;
    }
    const Nanoseconds deadline = TimeOfLocked(ticks);
    if (deadline <= now) {
      // Far behind: from here on, this tick counts as due now.
      if (now - deadline > MaxLag) Anchor(ticks, now);
      return;
    }
    // The setters need the mutex to change the pace during the sleep.
    lock.unlock();
    sleeper_.SleepUntil(deadline);
    lock.lock();
  }
}

void MachineClock::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused == paused_) return;
  const Nanoseconds now = sleeper_.Now();
  // The present tick must be worked out under the old state, before the flag changes. On resuming,
  // this also keeps the paused time from counting.
  if (!ahead_) Anchor(TicksAtLocked(now), now);
  paused_ = paused;
  sleeper_.Nudge();
}

void MachineClock::SetSpeed(Speed speed) {
  std::lock_guard lock(mutex_);
  if (speed == speed_) return;
  const Nanoseconds now = sleeper_.Now();
  // Time already passed stays counted at the old speed; only what follows runs at the new one.
  if (!ahead_) Anchor(TicksAtLocked(now), now);
  speed_ = speed;
  sleeper_.Nudge();
}

void MachineClock::RunAheadTo(Ticks ticks) {
  std::lock_guard lock(mutex_);
  // A new target during a run ahead replaces the old one and keeps the anchor, below which the
  // target cannot fall.
  if (!ahead_) Anchor(TicksAtLocked(sleeper_.Now()), sleeper_.Now());
  ahead_ = true;
  aheadTo_ = std::max(ticks, anchorTicks_);
  sleeper_.Nudge();
}

bool MachineClock::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

Speed MachineClock::speed() const {
  std::lock_guard lock(mutex_);
  return speed_;
}

bool MachineClock::paced() const {
  std::lock_guard lock(mutex_);
  return !paused_ && !ahead_ && speed_ != Speed::Unlimited;
}

// The tick at which the machine is to come to rest, or nothing while it simply runs. A run ahead
// takes precedence over a pause.
std::optional<Ticks> MachineClock::Destination() const {
  std::lock_guard lock(mutex_);
  if (ahead_) return std::max(anchorTicks_, aheadTo_);
  if (paused_) return anchorTicks_;
  return std::nullopt;
}

bool MachineClock::runningAhead() const {
  std::lock_guard lock(mutex_);
  return ahead_;
}

}  // namespace pc::player

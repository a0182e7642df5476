/*
 * Wraps another backend: each wait goes to it first and is then checked against the hint that
 * HintAfter arms, at most one per arming.
 */
#include "run_control.h"

#include <algorithm>
#include <cstdio>

#include "run_signals.h"

namespace pc {
namespace {

// The clock is read once in so many waits: an unpaced frame is a couple of microseconds.
constexpr uint32_t WaitsPerClockReading = 1024;

}  // namespace

void RunControl::HintAfter(const std::string& name, Ticks lastKey) {
  name_ = name;
  lastKey_ = lastKey;
  started_ = now_();
  waits_ = 0;
}

void RunControl::WaitUntil(Ticks ticks) {
  inner_.WaitUntil(ticks);
  // Empty until HintAfter is called and again after either message, so those waits stop here.
  if (!lastKey_ || ticks < *lastKey_) return;
  if (ticks >= LongRunTicks) {
    lastKey_.reset();
    messages_ << name_
              << ": still running after 10 minutes of machine time with no key left in the "
                 "script; --stop WHEN ends a run\n";
    return;
  }
  // Only waits past the last key count, and the clock is read on the 1024th, 2048th and so on;
  // wrapping at 2^32 keeps that spacing.
  if (++waits_ % WaitsPerClockReading != 0 || now_() - started_ < LongRunRealTime) return;
  lastKey_.reset();
  char machine[32];
  std::snprintf(machine, sizeof machine, "%.3f s", static_cast<double>(ticks) / TicksPerMs / 1000);
  messages_ << name_ << ": still running after 10 minutes of real time (" << machine
            << " of machine time) with no key left in the script; --stop WHEN ends a run\n";
}

bool RunControl::QuitRequested() {
  return inner_.QuitRequested() || RequestedSignal() != 0 || outputFailed_();
}

// Keys may come in any order; an empty script gives 0.
Ticks LastKeyTime(const std::vector<ScriptedKey>& keys) {
  Ticks last = 0;
  for (const ScriptedKey& key : keys)
    last = std::max(last, TimeOf(Moment{key.retrace, key.ms}) + TicksPerRetrace);
  return last;
}

}  // namespace pc

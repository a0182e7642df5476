#include "browser_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace pc::web {
namespace {

constexpr double TicksPerMsExact = static_cast<double>(PixelClockHz) / 1000.0;

}  // namespace

void BrowserBackend::Start() {
  startMs_ = emscripten_get_now();
}

double BrowserBackend::TimeOf(Ticks ticks) const {
  return startMs_ + static_cast<double>(ticks) / TicksPerMsExact;
}

Ticks BrowserBackend::TicksAt(double ms) const {
  const double since = ms - startMs_;
  return since <= 0 ? 0 : static_cast<Ticks>(since * TicksPerMsExact);
}

void BrowserBackend::WaitUntil(Ticks ticks) {
  const double deadline = TimeOf(ticks);
  double now = emscripten_get_now();
  if (now - deadline > MaxLagMs) {
    // Far behind: from here on, this tick counts as due now.
    startMs_ += now - deadline;
    return;
  }
  while (!quit_ && now < deadline) {
    sleeper_.SleepUntil(PageSleeper::Nanoseconds(std::llround(deadline * 1e6)));
    now = emscripten_get_now();
  }
}

bool BrowserBackend::NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) {
  if (keys_.empty() || TicksAt(keys_.front().whenMs) > upTo) {
    reached_ = std::max(reached_, upTo);
    return false;
  }
  // A byte that came while the machine was behind is sent as soon as the machine looks.
  at = std::max(TicksAt(keys_.front().whenMs), reached_);
  reached_ = at;
  byte = keys_.front().byte;
  keys_.pop_front();
  return true;
}

void BrowserBackend::QueueKeyBytes(const std::vector<uint8_t>& bytes) {
  const double now = emscripten_get_now();
  for (const uint8_t byte : bytes) keys_.push_back({byte, now});
}

}  // namespace pc::web

// The window's clock: std::chrono::steady_clock, with a sleep that the window's thread can end
// early (Nudge) while the program's thread sleeps in it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/player/real_time.h"

namespace pc::window {

class SteadySleeper final : public player::Sleeper {
 public:
  player::Nanoseconds Now() const override;
  void SleepUntil(player::Nanoseconds deadline) override;
  void Nudge() override;

 private:
  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wakeup_;
  bool nudged_ = false;
};

}  // namespace pc::window

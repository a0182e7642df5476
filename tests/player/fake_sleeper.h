// A clock for the player's tests: time passes only when the test says or a sleep ends; a sleep
// wakes late by up to 2 ms; a sleep with no deadline calls the test's hook (the front end's
// call that would end it).
#pragma once

#include <chrono>
#include <functional>
#include <random>
#include <stdexcept>

#include "platform/player/real_time.h"

namespace pc::player {

class FakeSleeper final : public Sleeper {
 public:
  Nanoseconds Now() const override { return now_; }
  void SleepUntil(Nanoseconds deadline) override {
    ++sleeps;
    if (deadline == Forever) {
      // Only another thread could end this sleep; here it is the test's hook or a failure.
      if (!onForever) throw std::runtime_error("slept forever");
      onForever();
      return;
    }
    if (deadline > now_) now_ = deadline + Nanoseconds(lateness_(random_));
  }
  void Nudge() override {}
  void Pass(Nanoseconds time) { now_ += time; }

  int sleeps = 0;
  std::function<void()> onForever;

 private:
  Nanoseconds now_ = std::chrono::seconds(5);  // the clock's origin is not the machine's start
  std::mt19937 random_{1};
  std::uniform_int_distribution<int64_t> lateness_{0, 2'000'000};  // up to 2 ms late
};

}  // namespace pc::player

// The machine's real-time clock against a fake one, and what the window hands the machine.
#include "window/real_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "window/window_link.h"

namespace pc::window {
namespace {

using namespace std::chrono_literals;

// A clock that wakes late by up to `oversleep` and on which work takes time.
class FakeSleeper final : public Sleeper {
 public:
  Nanoseconds Now() const override { return now_; }
  void SleepUntil(Nanoseconds deadline) override {
    ++sleeps;
    if (deadline > now_) now_ = deadline + Nanoseconds(lateness_(random_));
  }
  void Interrupt() override {}
  void Pass(Nanoseconds time) { now_ += time; }

  int sleeps = 0;

 private:
  Nanoseconds now_ = 5s;  // the clock's origin is not the machine's start
  std::mt19937 random_{1};
  std::uniform_int_distribution<int64_t> lateness_{0, 2'000'000};  // up to 2 ms late
};

TEST(RealTime, TicksConvertExactly) {
  EXPECT_EQ(TicksToDuration(PixelClockHz), 1s);
  EXPECT_EQ(TicksToDuration(TicksPerMs), 1ms);
  EXPECT_EQ(TicksToDuration(1007), 40'000ns);
  // 25,175 retraces take exactly 359.2 s.
  EXPECT_EQ(TicksToDuration(RetraceTime(25'175)), 359'200ms);
  for (Ticks ticks : {Ticks{0}, Ticks{1}, Ticks{1006}, TicksPerRetrace, RetraceTime(100'000)}) {
    EXPECT_EQ(DurationToTicks(TicksToDuration(ticks)), ticks) << ticks;
  }
  EXPECT_EQ(DurationToTicks(-5ms), 0u);
}

// Each retrace is waited for from the start, so wakeups up to 2 ms late and 3 ms of work
// per frame never add up: after 100,000 retraces the clock is where the first one left it.
TEST(RealTime, NoDriftOver100000Retraces) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  const Nanoseconds start = sleeper.Now();
  for (uint64_t n = 1; n <= 100'000; ++n) {
    clock.WaitUntil(RetraceTime(n));
    const Nanoseconds due = start + TicksToDuration(RetraceTime(n));
    ASSERT_GE(sleeper.Now(), due) << n;
    ASSERT_LE(sleeper.Now(), due + 2ms) << n;
    sleeper.Pass(3ms);
  }
  EXPECT_EQ(sleeper.sleeps, 100'000);
  // 100,000 / 70.0863... s = 1,426.812... s, to the nanosecond.
  EXPECT_EQ(TicksToDuration(RetraceTime(100'000)), 1'426'812'313'803ns);
  EXPECT_EQ(clock.TicksAt(start + 1'426'812'313'803ns), RetraceTime(100'000));
}

// Stopped for two seconds, the machine carries on at its pace instead of racing through
// 140 retraces; a short hiccup is caught up.
TEST(RealTime, FarBehindTheMachineSkipsTheTimeItMissed) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  clock.WaitUntil(RetraceTime(10));
  sleeper.Pass(2s);
  clock.WaitUntil(RetraceTime(11));  // 2 s late: due now, from here on
  const Nanoseconds resumed = sleeper.Now();
  const int sleepsBefore = sleeper.sleeps;
  clock.WaitUntil(RetraceTime(12));
  EXPECT_EQ(sleeper.sleeps, sleepsBefore + 1);
  EXPECT_GE(sleeper.Now() - resumed, TicksToDuration(TicksPerRetrace));

  sleeper.Pass(50ms);  // a hiccup of three and a half retraces
  const int sleepsAfterHiccup = sleeper.sleeps;
  clock.WaitUntil(RetraceTime(13));
  clock.WaitUntil(RetraceTime(14));
  clock.WaitUntil(RetraceTime(15));
  EXPECT_EQ(sleeper.sleeps, sleepsAfterHiccup);  // no sleep: catching up
}

TEST(WindowLink, KeyBytesComeOneAtATimeWhenDueAndNeverBeforeTheTimeReached) {
  FakeSleeper sleeper;
  int wakes = 0;
  WindowLink link(sleeper, [&wakes] { ++wakes; });
  link.Start();
  const Nanoseconds start = sleeper.Now();
  uint8_t byte = 0;
  Ticks at = 0;

  // The Up arrow pressed 20 ms into the run: both bytes at that moment, in order.
  link.QueueKeyBytes({0xE0, 0x48}, start + 20ms);
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(1), byte, at));  // 14.3 ms: not yet
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(2), byte, at));
  EXPECT_EQ(byte, 0xE0);
  EXPECT_EQ(at, 20 * TicksPerMs);
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(2), byte, at));
  EXPECT_EQ(byte, 0x48);
  EXPECT_EQ(at, 20 * TicksPerMs);
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(2), byte, at));

  // A byte stamped before the time the machine has reached is sent at that time.
  link.QueueKeyBytes({0xC8}, start + 25ms);
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(1), byte, at));
  EXPECT_TRUE(link.NextKeyByte(RetraceTime(3), byte, at));
  EXPECT_EQ(at, RetraceTime(2));

  EXPECT_FALSE(link.QuitRequested());
  link.RequestQuit();
  EXPECT_TRUE(link.QuitRequested());
  EXPECT_EQ(wakes, 0);
}

TEST(WindowLink, TheNewestPictureReplacesOnesNotYetShown) {
  FakeSleeper sleeper;
  int wakes = 0;
  WindowLink link(sleeper, [&wakes] { ++wakes; });
  DisplayState display;
  display.mode = 0x13;
  display.video.pixels[0] = 1;
  link.Retrace(display, 1);
  display.video.pixels[0] = 2;
  link.Retrace(display, 2);
  EXPECT_EQ(wakes, 2);

  DisplayState shown;
  uint64_t retrace = 0;
  ASSERT_TRUE(link.TakePicture(shown, retrace));
  EXPECT_EQ(retrace, 2u);
  EXPECT_EQ(shown.video.pixels[0], 2);
  EXPECT_FALSE(link.TakePicture(shown, retrace));
  display.mode = 0x03;
  link.Finish(display, 3);
  ASSERT_TRUE(link.TakePicture(shown, retrace));
  EXPECT_EQ(shown.mode, 0x03);
}

}  // namespace
}  // namespace pc::window

// The hint of a headless run that nothing will end: after ten minutes of machine time, or of
// real time when machine time crawls (an unpaced vector moves it 25 ticks a frame).
#include "run_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Still : pc::Backend {
  void WaitUntil(pc::Ticks) override {}
  bool NextKeyByte(pc::Ticks, uint8_t&, pc::Ticks&) override { return false; }
};

TEST(RunControl, AnEndlessRunSaysHowToEndItAfterTenMinutesOfMachineOrRealTime) {
  Still inner;
  Clock::time_point now{};
  std::ostringstream said;
  pc::RunControl control(
      inner, [] { return false; }, said, [&] { return now; });
  control.HintAfter("vector", pc::TicksPerRetrace);
  // 25 ticks a frame: a million frames are a second of machine time.
  pc::Ticks ticks = 0;
  auto frames = [&](int count, Clock::duration each) {
    for (int i = 0; i < count; ++i) {
      now += each;
      control.WaitUntil(ticks += 25);
    }
  };
  frames(100'000, 5ms);  // 8.3 minutes of real time
  EXPECT_EQ(said.str(), "");
  frames(100'000, 5ms);
  EXPECT_EQ(said.str(),
            "vector: still running after 10 minutes of real time (0.120 s of machine time) with "
            "no key left in the script; --stop WHEN ends a run\n");
  frames(100'000, 5ms);  // said once
  const std::string once = said.str();
  EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 1);

  // Machine time that moves at its pace says it after its own ten minutes.
  std::ostringstream paced;
  pc::RunControl fast(
      inner, [] { return false; }, paced, [&] { return now; });
  fast.HintAfter("bounce", 0);
  fast.WaitUntil(pc::LongRunTicks - 1);
  EXPECT_EQ(paced.str(), "");
  fast.WaitUntil(pc::LongRunTicks);
  EXPECT_EQ(paced.str(),
            "bounce: still running after 10 minutes of machine time with no key left in the "
            "script; --stop WHEN ends a run\n");

  // Not before the script's last key, however long it takes.
  std::ostringstream keyed;
  pc::RunControl waiting(
      inner, [] { return false; }, keyed, [&] { return now; });
  waiting.HintAfter("vector", pc::LongRunTicks * 2);
  for (int i = 0; i < 5000; ++i) {
    now += 1s;
    waiting.WaitUntil(pc::LongRunTicks + static_cast<pc::Ticks>(i));
  }
  EXPECT_EQ(keyed.str(), "");
}

}  // namespace

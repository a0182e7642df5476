// A million frames of vector in one headless run, one frame per retrace: the run must end
// normally after Escape, and the process must not grow once the run is under way, since
// nothing is allocated after the set-up. Built for the sanitizer build, where any stray
// read or write over those frames is a finding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/headless_run.h"
#include "platform/core/keys.h"
#include "vector_driver.h"

namespace {

constexpr uint64_t LoopFramesWanted = 1'000'000;
constexpr uint64_t MeasureEvery = 100'000;
constexpr long AllowedGrowthKiB = 512;

long ResidentKiB() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(VectorLongRun, MillionFramesEndCleanlyWithoutGrowth) {
  pc::HeadlessRun run;
  // The set-up fades take about 135 retraces; Escape comes well after the millionth frame.
  run.keys.push_back(
      {pc::ScriptedKey::Action::Tap, *pc::KeyByName("esc"), LoopFramesWanted + 1000, 0});
  uint64_t loopFrames = 0;
  uint16_t lastCounter = 0;
  long firstKiB = 0;
  long largestKiB = 0;
  run.onRetrace = [&](const pc::DisplayState&, uint64_t) {
    if (vectorState.fadeFrame != 0 || vectorState.frameCounter == lastCounter) return;
    lastCounter = vectorState.frameCounter;
    ++loopFrames;
    if (loopFrames % MeasureEvery != 0) return;
    const long kib = ResidentKiB();
    if (loopFrames == MeasureEvery) firstKiB = kib;
    largestKiB = std::max(largestKiB, kib);
  };
  const pc::RunResult result =
      pc::RunHeadless([] { VectorMain(VectorOptions{.pacedFrames = true}); }, run);
  testing::Test::RecordProperty("loop_frames", std::to_string(loopFrames));
  testing::Test::RecordProperty("resident_kib_first", std::to_string(firstKiB));
  testing::Test::RecordProperty("resident_kib_largest", std::to_string(largestKiB));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.reason, pc::ProgramExit::Reason::Exited);
  EXPECT_GE(loopFrames, LoopFramesWanted);
  EXPECT_EQ(result.finalDisplay.mode, 0x03);
  ASSERT_GT(firstKiB, 0);
  EXPECT_LE(largestKiB - firstKiB, AllowedGrowthKiB)
      << "resident " << firstKiB << " KiB after " << MeasureEvery << " frames, up to " << largestKiB
      << " KiB later";
}

}  // namespace

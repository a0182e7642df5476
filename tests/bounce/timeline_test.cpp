// The driver's timeline on the headless machine: when the fade starts, how many frames and
// fade steps a run has and how many retraces it takes, for the keys a viewer may give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bounce_run.h"
#include "bounce_state.h"

namespace {

void ExpectAllWhite(const Palette& palette) {
  const uint8_t* bytes = palette.bytes();
  int notWhite = 0;
  for (int i = 0; i < PaletteBytes; ++i) notWhite += bytes[i] != 63;
  EXPECT_EQ(notWhite, 0);
}

struct TimelineCase {
  std::string name;
  std::vector<pc::ScriptedKey> keys;
  uint16_t frames;
  uint8_t fadeSteps;
  uint16_t firstStepFrame;
  uint64_t retraces;
};

TEST(Timeline, FramesFadeStepsAndRetracesFollowTheKeys) {
  // Frame n presents at retrace n + 1, so "a key in frame n" comes as retrace n + 1 begins.
  const TimelineCase cases[] = {
      {"no key", {}, 1259, 64, 1196, 1324 + 63},
      {"key during start-up", {Tap("space", 1)}, 68, 68, 1, 1 + 136 + 63},
      {"key in frame 1", {Tap("space", 2)}, 68, 68, 1, 1 + 136 + 63},
      {"key in frame 2", {Tap("a", 3)}, 69, 68, 2, 1 + 1 + 136 + 63},
      {"key in frame 1192", {Tap("esc", 1193)}, 1259, 68, 1192, 1 + 1191 + 136 + 63},
      {"key in frame 1193", {Tap("esc", 1194)}, 1259, 67, 1193, 1 + 1192 + 134 + 63},
      {"key in frame 1194", {Tap("esc", 1195)}, 1259, 66, 1194, 1 + 1193 + 132 + 63},
      {"key in frame 1195", {Tap("esc", 1196)}, 1259, 65, 1195, 1 + 1194 + 130 + 63},
      {"key in frame 1196", {Tap("esc", 1197)}, 1259, 64, 1196, 1324 + 63},
      {"key in the last frame", {Tap("esc", 1320)}, 1259, 64, 1196, 1324 + 63},
      {"a release alone", {Release("lshift", 500)}, 566, 68, 499, 1 + 498 + 136 + 63},
      {"an extended key's prefix", {Tap("right", 700)}, 766, 68, 699, 1 + 698 + 136 + 63},
      {"a held key with repeats", {Press("enter", 100)}, 166, 68, 99, 1 + 98 + 136 + 63},
      {"a press, then its release",
       {Press("z", 300), Release("z", 330)},
       366,
       68,
       299,
       1 + 298 + 136 + 63},
      {"keys while fading",
       {Tap("x", 40), Tap("y", 60), Tap("x", 90)},
       106,
       68,
       39,
       1 + 38 + 136 + 63},
  };
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BounceRun run = RunBounce(c.keys);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.reason, pc::ProgramExit::Reason::Exited);
    EXPECT_EQ(run.frames, c.frames);
    EXPECT_EQ(run.fadeSteps, c.fadeSteps);
    EXPECT_EQ(run.firstStepFrame, c.firstStepFrame);
    EXPECT_EQ(run.result.retraces, c.retraces);
    EXPECT_EQ(run.paletteUploads, 1 + c.fadeSteps);  // the start-up upload and one a step
    ExpectAllWhite(bounce.palette);
  }
}

TEST(Timeline, RepeatsOfAHeldKeyAllReachTheHandler) {
  // Held from frame 99 on, the key repeats after 500 ms, well before the loop ends.
  const BounceRun run = RunBounce({Press("enter", 100)});
  int keyBytesInLoop = 0;
  int retraces = 0;
  for (const pc::MachineEvent& event : run.events) {
    if (event.kind == pc::MachineEvent::Kind::Retrace) ++retraces;
    if (event.kind == pc::MachineEvent::Kind::KeyByte && retraces < 235) ++keyBytesInLoop;
  }
  EXPECT_GT(keyBytesInLoop, 1);
  EXPECT_EQ(run.frames, 166);
  EXPECT_FALSE(run.result.keysWaiting.empty());  // the repeats during the closing fade
}

// Presses, releases, repeats and prefix bytes at random retraces: the loop always ends on
// an all-white palette after 64 to 68 steps, as the first key byte decides.
TEST(Timeline, RandomKeySchedulesFollowTheRules) {
  std::mt19937 random(20240611);
  const std::vector<std::string> names = {"space", "esc",  "a",       "lshift", "f1",
                                          "right", "ralt", "kpenter", "delete", "9"};
  std::uniform_int_distribution<size_t> pickName(0, names.size() - 1);
  std::uniform_int_distribution<int> pickAction(0, 2);
  std::uniform_int_distribution<int> pickCount(0, 4);
  std::uniform_int_distribution<uint64_t> anyRetrace(1, 1400);
  std::uniform_int_distribution<uint64_t> nearTimeout(1185, 1200);
  std::uniform_int_distribution<uint64_t> nearStart(1, 4);
  std::uniform_int_distribution<int> pickRange(0, 3);
  for (int schedule = 0; schedule < 120; ++schedule) {
    std::vector<pc::ScriptedKey> keys;
    const int count = pickCount(random);
    uint64_t earliest = 0;
    for (int i = 0; i < count; ++i) {
      const int range = pickRange(random);
      const uint64_t retrace = range == 0   ? nearStart(random)
                               : range == 1 ? nearTimeout(random)
                                            : anyRetrace(random);
      const auto action = static_cast<pc::ScriptedKey::Action>(pickAction(random));
      keys.push_back(Key(action, names[pickName(random)], retrace));
      if (earliest == 0 || retrace < earliest) earliest = retrace;
    }
    SCOPED_TRACE("schedule " + std::to_string(schedule) + ", first key at retrace " +
                 std::to_string(earliest));
    const BounceRun run = RunBounce(keys);
    const Timeline expected = ExpectedTimeline(run.firstKeyRetrace);
    // A key due after the run is never sent.
    EXPECT_EQ(run.firstKeyRetrace, earliest <= run.result.retraces ? earliest : 0);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_GE(run.fadeSteps, 64);
    EXPECT_LE(run.fadeSteps, 68);
    EXPECT_EQ(run.frames, expected.frames);
    EXPECT_EQ(run.fadeSteps, expected.fadeSteps);
    EXPECT_EQ(run.firstStepFrame, expected.firstStepFrame);
    EXPECT_EQ(run.result.retraces, expected.retraces);
    ExpectAllWhite(bounce.palette);
  }
}

}  // namespace

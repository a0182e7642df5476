// vector's driver in whole headless runs: the order of its fades and mode sets, the frame
// loop's Escape check, the closing fade, the end page and its timing on the retrace clock.
// Frames are paced unless a test says otherwise, so each loop frame waits for one retrace.
#include "vector_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frame_buffers.h"
#include "machine_run.h"
#include "palette_unit.h"
#include "platform/core/keys.h"
#include "text_pattern.h"

namespace {

using vector_test::EventLog;
using vector_test::Kind;
using Action = pc::ScriptedKey::Action;

constexpr int SetupFadeMs = 15;
constexpr int ClosingFadeMs = 25;
constexpr uint64_t SetupMs = 2 * FadeSteps * SetupFadeMs;
constexpr uint64_t ClosingFadeMsTotal = FadeSteps * ClosingFadeMs;
// Only the two set-up fades take time before the loop, so this is the first retrace that a
// loop frame waits for.
constexpr uint64_t FirstLoopRetrace = SetupMs * pc::TicksPerMs / pc::TicksPerRetrace + 1;
constexpr uint64_t EscapeRetrace = 200;
constexpr uint64_t InLoopRetrace = 170;
constexpr uint8_t PromptAttribute = 0x9E;  // blinking yellow on blue
constexpr uint8_t NormalAttribute = 0x1E;  // the same without the blink

pc::ScriptedKey Key(Action action, const char* name, uint64_t retrace, uint64_t ms = 0) {
  return pc::ScriptedKey{action, *pc::KeyByName(name), retrace, ms};
}

bool SameColours(const Palette& a, const Palette& b) {
  return std::equal(a.bytes(), a.bytes() + PaletteBytes, b.bytes());
}

bool AllBlack(const Palette& palette) {
  return std::all_of(palette.bytes(), palette.bytes() + PaletteBytes,
                     [](uint8_t component) { return component == 0; });
}

struct VectorRun {
  pc::RunResult result;
  EventLog log;
  uint16_t frames = 0;  // frameCounter at exit: loop frames and the 63 closing frames
  VectorState state{};  // the program's state at exit
  pc::DisplayState inLoop{};

  int LoopFrames() const { return frames - FadeOutFrames; }
  // The DAC as the program's writes left it when the given mode was set.
  Palette WrittenDacAtModeSet(int mode) const {
    Palette dac;
    for (const pc::MachineEvent& event : log.events) {
      if (event.kind == Kind::ModeSet && event.value == mode) return dac;
      if (event.kind == Kind::DacWrite) dac[event.value] = event.colour;
    }
    ADD_FAILURE() << "no mode set " << mode;
    return dac;
  }
  // How many events of `kind` lie between the n-th event of `after` (1-based) and `before`.
  int CountBetween(Kind kind, Kind after, int n, Kind before, int beforeValue) const {
    int seen = 0;
    int count = 0;
    for (const pc::MachineEvent& event : log.events) {
      if (event.kind == before && event.value == beforeValue) break;
      if (seen >= n && event.kind == kind) ++count;
      if (event.kind == after) ++seen;
    }
    return count;
  }
};

VectorOptions runOptions;

void RunWithOptions() {
  VectorMain(runOptions);
}

VectorRun RunVector(std::vector<pc::ScriptedKey> keys, bool paced = true) {
  VectorRun run;
  runOptions.pacedFrames = paced;
  pc::HeadlessRun headless;
  headless.setup.promptAttribute = PromptAttribute;
  headless.keys = std::move(keys);
  run.log.Attach(headless.setup);
  headless.onRetrace = [&run](const pc::DisplayState& display, uint64_t retrace) {
    if (retrace == InLoopRetrace) run.inLoop = display;
  };
  run.result = pc::RunHeadless(&RunWithOptions, headless);
  run.state = vectorState;
  run.frames = run.state.frameCounter;
  return run;
}

VectorRun EscapeAt(uint64_t retrace) {
  return RunVector({Key(Action::Tap, "esc", retrace)});
}

class WholeRun : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new VectorRun(EscapeAt(EscapeRetrace)); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static VectorRun* run_;
};
VectorRun* WholeRun::run_ = nullptr;

TEST_F(WholeRun, FadesAndModeSetsComeInOrder) {
  EXPECT_EQ(run_->result.exitCode, 0);
  EXPECT_EQ(run_->result.reason, pc::ProgramExit::Reason::Exited);
  std::vector<int> delays(2 * FadeSteps, SetupFadeMs);
  delays.insert(delays.end(), FadeSteps, ClosingFadeMs);
  EXPECT_EQ(run_->log.ValuesOf(Kind::Delay), delays);
  EXPECT_EQ(run_->log.ValuesOf(Kind::ModeSet),
            (std::vector<int>{VideoModeGraphics, VideoModeText}));
  EXPECT_EQ(run_->CountBetween(Kind::Delay, Kind::Delay, 0, Kind::ModeSet, VideoModeGraphics),
            FadeSteps);
  EXPECT_EQ(run_->log.ValuesOf(Kind::Allocate), (std::vector<int>{64000, 64000}));
}

TEST_F(WholeRun, LoopsOneFramePerRetraceUntilEscape) {
  EXPECT_EQ(run_->LoopFrames(), static_cast<int>(EscapeRetrace - FirstLoopRetrace + 1));
  // The closing frames wait for their retraces too; then only the last fade takes time.
  EXPECT_EQ(run_->result.ticks,
            pc::RetraceTime(EscapeRetrace + FadeOutFrames) + ClosingFadeMsTotal * pc::TicksPerMs);

  const pc::DisplayState& shown = run_->inLoop;
  EXPECT_EQ(shown.mode, VideoModeGraphics);
  EXPECT_TRUE(SameColours(shown.dac, run_->state.demoPalette));
  for (int y : {0, 1, 29, 170, 199}) {
    const uint8_t expected = y == 0 ? 0 : y <= 30 ? 230 - y : y + 31;
    for (int x : {0, 160, 319}) EXPECT_EQ(shown.video.pixels[y * 320 + x], expected) << y;
  }
}

TEST_F(WholeRun, ClosingFramesStepThePaletteToBlack) {
  const int lastSetupDelay = 2 * FadeSteps;
  // After the fade-in's last write: one full read and write of the DAC per closing frame.
  EXPECT_EQ(
      run_->CountBetween(Kind::DacRead, Kind::Delay, lastSetupDelay, Kind::ModeSet, VideoModeText),
      FadeOutFrames * PaletteEntries);
  EXPECT_EQ(
      run_->CountBetween(Kind::DacWrite, Kind::Delay, lastSetupDelay, Kind::ModeSet, VideoModeText),
      (1 + FadeOutFrames) * PaletteEntries);
  EXPECT_TRUE(AllBlack(run_->WrittenDacAtModeSet(VideoModeText)));
  EXPECT_EQ(run_->state.fadeFrame, FadeOutFrames);
}

TEST_F(WholeRun, EndPageFadesInToTheStartScreensColours) {
  const pc::DisplayState& display = run_->result.finalDisplay;
  EXPECT_EQ(display.mode, VideoModeText);
  EXPECT_TRUE(SameColours(display.dac, run_->state.textPalette));
  EXPECT_TRUE(SameColours(run_->state.textPalette, pc::DefaultTextPalette()));

  EXPECT_EQ(run_->result.normalAttribute, NormalAttribute);
  for (int row = 0; row < pc::TextRows; ++row) {
    for (int column = 0; column < pc::TextColumns; ++column) {
      const pc::TextCell& cell = display.text.at(row, column);
      const bool onPage = row < EndPageLineCount && column < EndPageLineWidth;
      const uint8_t expected =
          onPage ? EndPageLines[row * (EndPageLineWidth + 1) + column] : uint8_t{' '};
      ASSERT_EQ(cell.character, expected) << "row " << row << " column " << column;
      if (onPage) {
        ASSERT_EQ(cell.attribute, NormalAttribute) << row << "," << column;
      }
    }
  }
  EXPECT_EQ(display.text.cursorRow, EndPageLineCount + 2);
  EXPECT_EQ(display.text.cursorColumn, 0);
  EXPECT_EQ(run_->result.keysWaiting, (std::vector<pc::BiosKey>{{EscapeScanCode, 0x1B}}));
}

TEST_F(WholeRun, RunsAgainFromItsInitialState) {
  const VectorRun again = EscapeAt(EscapeRetrace);
  EXPECT_EQ(again.frames, run_->frames);
  EXPECT_EQ(again.result.ticks, run_->result.ticks);
  EXPECT_EQ(again.log.events.size(), run_->log.events.size());
  EXPECT_TRUE(std::equal(again.inLoop.video.pixels, again.inLoop.video.pixels + FrameBufferBytes,
                         run_->inLoop.video.pixels));
}

TEST(VectorDriver, EscapeHeldFromTheStartStillRunsTheSetupAndOneFrame) {
  const VectorRun run = RunVector({Key(Action::Press, "esc", 0, 0)});
  EXPECT_EQ(run.LoopFrames(), 1);
  EXPECT_EQ(run.log.ValuesOf(Kind::Delay).size(), 3u * FadeSteps);
  EXPECT_EQ(run.result.ticks, pc::RetraceTime(FirstLoopRetrace + FadeOutFrames) +
                                  ClosingFadeMsTotal * pc::TicksPerMs);
  EXPECT_EQ(run.result.exitCode, 0);
}

TEST(VectorDriver, KeysOutsideTheLoopChangeNothingAndStayWaiting) {
  const VectorRun plain = EscapeAt(EscapeRetrace);
  // During the set-up fades (Escape's release code is in the port when the loop starts),
  // then in the closing frames and in the end page's fade.
  const VectorRun keyed = RunVector(
      {Key(Action::Tap, "a", 10), Key(Action::Press, "esc", 20), Key(Action::Release, "esc", 20),
       Key(Action::Tap, "esc", EscapeRetrace), Key(Action::Tap, "b", EscapeRetrace + 10),
       Key(Action::Tap, "c", EscapeRetrace + 100)});
  EXPECT_EQ(keyed.frames, plain.frames);
  EXPECT_EQ(keyed.result.ticks, plain.result.ticks);
  EXPECT_EQ(pc::TextScreenLines(keyed.result.finalDisplay.text),
            pc::TextScreenLines(plain.result.finalDisplay.text));
  EXPECT_EQ(keyed.result.keysWaiting,
            (std::vector<pc::BiosKey>{
                {0x1E, 'a'}, {0x01, 0x1B}, {0x01, 0x1B}, {0x30, 'b'}, {0x2E, 'c'}}));
}

TEST(VectorDriver, PressAndReleaseBetweenTwoChecksLeaveTheRunGoing) {
  const uint64_t tapRetrace = 150;
  const VectorRun plain = EscapeAt(EscapeRetrace);
  const VectorRun pressedOnly = RunVector({Key(Action::Press, "esc", tapRetrace)});
  const VectorRun tapped =
      RunVector({Key(Action::Press, "esc", tapRetrace), Key(Action::Release, "esc", tapRetrace),
                 Key(Action::Tap, "esc", EscapeRetrace)});
  EXPECT_EQ(pressedOnly.LoopFrames(), static_cast<int>(tapRetrace - FirstLoopRetrace + 1));
  EXPECT_EQ(tapped.frames, plain.frames);
}

TEST(VectorDriver, UnpacedFramesDoNotWaitForTheRetrace) {
  const uint64_t escapeMs = SetupMs + 5;
  const VectorRun run = RunVector({Key(Action::Tap, "esc", 0, escapeMs)}, false);
  EXPECT_EQ(run.result.exitCode, 0);
  // Each check of the port takes about a microsecond: thousands of frames in 5 ms.
  EXPECT_GT(run.LoopFrames(), 1000);
  EXPECT_LT(run.result.ticks, (escapeMs + ClosingFadeMsTotal + 1) * pc::TicksPerMs);
  EXPECT_TRUE(AllBlack(run.WrittenDacAtModeSet(VideoModeText)));
}

TEST(VectorDriver, FailedAllocationStopsWithRuntimeError203) {
  for (const int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    runOptions.pacedFrames = true;
    pc::HeadlessRun headless;
    headless.setup.failAllocation = failing;
    EventLog log;
    log.Attach(headless.setup);
    testing::internal::CaptureStderr();
    const pc::RunResult result = pc::RunHeadless(&RunWithOptions, headless);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result.exitCode, 203);
    EXPECT_EQ(errors.rfind("Runtime error 203 at ", 0), 0u) << errors;
    EXPECT_EQ(result.finalDisplay.mode, VideoModeGraphics);
    EXPECT_TRUE(AllBlack(result.finalDisplay.dac));
    EXPECT_EQ(log.ValuesOf(Kind::Allocate).size(), static_cast<size_t>(failing));
    EXPECT_EQ(log.events.back().kind, Kind::Allocate);  // nothing after it, nothing restored
  }
}

// The page's layout: the logo in columns 3..30, two records with their colons in column 51,
// the credit line on row 13 and spaces everywhere else.
TEST(EndPage, FollowsItsLayout) {
  const std::string blocks = "\xDB\xDC\xDF\xDD\xDE ";
  for (int row = 0; row < EndPageLineCount; ++row) {
    SCOPED_TRACE(row);
    const unsigned char* line = EndPageLines + row * (EndPageLineWidth + 1);
    const std::string text(reinterpret_cast<const char*>(line), EndPageLineWidth);
    EXPECT_EQ(line[EndPageLineWidth], 0);
    EXPECT_EQ(text.substr(0, 3), "   ");
    EXPECT_EQ(text.substr(3, 28).find_first_not_of(blocks), std::string::npos);
    EXPECT_EQ(text.substr(31, 13), std::string(13, ' '));
    const bool record = (row >= 1 && row <= 5) || (row >= 7 && row <= 11);
    if (record) {
      EXPECT_NE(text[44], ' ');
      EXPECT_EQ(text.substr(51, 2), ": ");
      EXPECT_NE(text[53], ' ');
      EXPECT_EQ(text.substr(44, 7).find(':'), std::string::npos);
    } else if (row == 13) {
      EXPECT_NE(text[44], ' ');
    } else {
      EXPECT_EQ(text.substr(31), std::string(41, ' '));
    }
    if (row == 5 || row == 11) {
      // Numbers from the range kept for fiction: 555-0100 to 555-0199.
      EXPECT_TRUE(test_support::MatchesSomewhere(text.substr(53),
                                                 R"(^\+1[ -]([0-9]{3}[ -])?555[ -]01[0-9][0-9])"))
          << text.substr(53);
    }
  }
}

}  // namespace

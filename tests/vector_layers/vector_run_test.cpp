// The three layers inside whole headless runs of vector, one frame per retrace: what each
// loop frame has done when it waits for the retrace, the angle wraps, the picture it
// presents, and the same pictures in every run.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "platform/core/headless_run.h"
#include "platform/core/keys.h"
#include "star_field.h"
#include "vector_driver.h"
#include "vector_logo.h"

namespace {

// The state of one loop frame as it waits for the retrace before presenting its band.
struct LoopFrame {
  int16_t angleA = 0, angleB = 0, angleC = 0;
  int16_t star1X = 0;
  int16_t scrollCursor = 0;
  int16_t projectedX[LogoPointCount + 1] = {};
  int16_t projectedY[LogoPointCount + 1] = {};
};

constexpr uint64_t EscapeRetrace = 600;

void RunPaced() {
  VectorMain(VectorOptions{.pacedFrames = true});
}

pc::HeadlessRun RunWithEscapeAt(uint64_t retrace) {
  pc::HeadlessRun run;
  run.keys.push_back({pc::ScriptedKey::Action::Tap, *pc::KeyByName("esc"), retrace, 0});
  return run;
}

// Loop frames keyed by their number. In a paced run the driver waits for one retrace per
// frame, after it has counted the frame and drawn the logo.
class LoopFrames : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    pc::HeadlessRun run = RunWithEscapeAt(EscapeRetrace);
    uint16_t lastCounter = 0;
    run.onRetrace = [&lastCounter](const pc::DisplayState&, uint64_t) {
      const VectorState& state = vectorState;
      if (state.frameCounter == lastCounter || state.fadeFrame != 0) return;  // fades
      lastCounter = state.frameCounter;
      LoopFrame& frame = frames_[state.frameCounter - 1];
      frame.angleA = state.angles.angleA, frame.angleB = state.angles.angleB,
      frame.angleC = state.angles.angleC;
      frame.star1X = state.starField.starX[1];
      frame.scrollCursor = state.dotScroller.scrollCursor;
      for (int i = 1; i <= LogoPointCount; ++i) {
        frame.projectedX[i] = state.vectorLogo.projectedX[i];
        frame.projectedY[i] = state.vectorLogo.projectedY[i];
      }
    };
    result_ = pc::RunHeadless(&RunPaced, run);
  }

  static std::map<int, LoopFrame> frames_;
  static pc::RunResult result_;
};

std::map<int, LoopFrame> LoopFrames::frames_;
pc::RunResult LoopFrames::result_;

TEST_F(LoopFrames, RunEndsAfterEscapeWithEveryFrameSeen) {
  EXPECT_EQ(result_.exitCode, 0);
  ASSERT_GT(frames_.size(), 400u);
  EXPECT_EQ(frames_.begin()->first, 0);
  EXPECT_EQ(frames_.rbegin()->first + 1, static_cast<int>(frames_.size()));
}

TEST_F(LoopFrames, FrameNShowsTheLayersAfterItsOwnSteps) {
  for (const auto& [n, frame] : frames_) {
    SCOPED_TRACE(n);
    // Stars: one update in the set-up and n + 1 in the loop; star 1 moves 3 per frame.
    EXPECT_EQ(frame.star1X, (64 + 3 * (n + 2)) % 320);
    // Scroller: frame n ran with frameCounter = n, so characters left at 0, 16, ..., n.
    EXPECT_EQ(frame.scrollCursor, 2 + n / 16);
  }
  const LoopFrame& first = frames_.at(0);
  EXPECT_EQ(first.angleA, 180);
  EXPECT_EQ(first.angleB, 0);
  EXPECT_EQ(first.angleC, 0);
  EXPECT_EQ(first.projectedX[1], 119);
  EXPECT_EQ(first.projectedY[1], 87);
  const LoopFrame& second = frames_.at(1);
  EXPECT_EQ(second.projectedX[53], 269);
  EXPECT_EQ(second.projectedY[53], 105);
  const LoopFrame& edgeOn = frames_.at(30);
  EXPECT_EQ(edgeOn.angleA, 240);
  EXPECT_EQ(edgeOn.angleB, 90);
  EXPECT_EQ(edgeOn.angleC, 60);
  for (int i = 1; i <= LogoPointCount; ++i) EXPECT_EQ(edgeOn.projectedX[i], 160) << i;
  for (const int n : {150, 151}) EXPECT_EQ(frames_.at(n).projectedY[53], 200) << n;
}

TEST_F(LoopFrames, AnglesWrapToOne) {
  using Wrap = std::pair<int16_t, int16_t>;
  std::vector<Wrap> wrapsA, wrapsB, wrapsC;
  for (auto it = std::next(frames_.begin()); it != frames_.end(); ++it) {
    const LoopFrame& was = std::prev(it)->second;
    const LoopFrame& is = it->second;
    if (is.angleA < was.angleA) wrapsA.push_back({was.angleA, is.angleA});
    if (is.angleB < was.angleB) wrapsB.push_back({was.angleB, is.angleB});
    if (is.angleC < was.angleC) wrapsC.push_back({was.angleC, is.angleC});
  }
  ASSERT_GE(frames_.rbegin()->first, 361);
  auto firstOf = [](const std::vector<Wrap>& wraps, size_t count) {
    return std::vector<Wrap>(wraps.begin(),
                             wraps.begin() + static_cast<long>(std::min(count, wraps.size())));
  };
  // A wraps at frames 90 and 270, B at 120, 240 and 360, C at 180 and 360.
  EXPECT_EQ(firstOf(wrapsA, 2), (std::vector<Wrap>{{358, 1}, {359, 1}}));
  EXPECT_EQ(firstOf(wrapsB, 3), (std::vector<Wrap>{{357, 1}, {358, 1}, {358, 1}}));
  EXPECT_EQ(firstOf(wrapsC, 2), (std::vector<Wrap>{{358, 1}, {359, 1}}));
}

// What one retrace showed: a fingerprint of the screen and the DAC.
uint64_t Fingerprint(const pc::DisplayState& display) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  mix(&display.mode, 1);
  mix(display.video.pixels, sizeof display.video.pixels);
  mix(display.dac.bytes(), PaletteBytes);
  return hash;
}

std::vector<uint64_t> Pictures() {
  std::vector<uint64_t> pictures;
  pc::HeadlessRun run = RunWithEscapeAt(EscapeRetrace);
  run.onRetrace = [&pictures](const pc::DisplayState& display, uint64_t) {
    pictures.push_back(Fingerprint(display));
  };
  pc::RunHeadless(&RunPaced, run);
  return pictures;
}

TEST(VectorRun, TwoRunsShowTheSamePicturesFrameForFrame) {
  const std::vector<uint64_t> first = Pictures();
  const std::vector<uint64_t> second = Pictures();
  ASSERT_GT(first.size(), EscapeRetrace);
  EXPECT_EQ(first, second);
}

TEST(VectorRun, PresentedBandHoldsOnlyTheThreeLayers) {
  // Every band pixel is black, a star, a dot or a line pixel in its row's colour.
  int checkedFrames = 0;
  int stars = 0, dots = 0, lines = 0;
  pc::HeadlessRun run = RunWithEscapeAt(EscapeRetrace);
  run.onRetrace = [&](const pc::DisplayState& display, uint64_t) {
    if (vectorState.frameCounter < 20 || vectorState.fadeFrame != 0 || display.mode != 0x13) return;
    ++checkedFrames;
    for (int y = BandFirstRow; y < BandFirstRow + BandRowCount; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int c = display.video.pixels[y * 320 + x];
        if (c == y) {
          ++lines;
        } else if (c == 104 || c == 114 || c == 124) {
          ++stars;
        } else if (c >= 24 && c <= 52 && c % 4 == 0) {
          ++dots;
        } else {
          ASSERT_EQ(c, 0) << x << "," << y << " at frame " << vectorState.frameCounter;
        }
      }
    }
  };
  pc::RunHeadless(&RunPaced, run);
  ASSERT_GT(checkedFrames, 300);
  EXPECT_GT(stars, 60 * checkedFrames);  // 75 stars, a few covered
  EXPECT_LE(stars, 75 * checkedFrames);
  EXPECT_GT(dots, 100 * checkedFrames);
  EXPECT_GT(lines, 300 * checkedFrames);
}

}  // namespace

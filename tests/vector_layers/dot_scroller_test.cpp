// The dot scroller: its text, the cursor over the strings, the turning of glyphs into dots,
// their drift along the wave and the ring of slots.
#include "dot_scroller.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>

#include "layer_test_support.h"
#include "platform/services.h"

namespace {

// Runs the scroller on short texts and on the shipped one, and checks its slots, cursor and drawn
// pixels. The fixture sets up a fresh state for each test, UseText swaps the text and repeats the
// set-up so the total length follows, and Frame plays one turn of the loop. Expected dots are read
// from the ROM font, so no glyph shape is written down here. A character enters when the frame
// counter is a multiple of 16; tests that start on another count keep new glyphs out.
int SetPixels(uint8_t code) {
  const uint8_t* glyph = RomFont8x8(code);
  int count = 0;
  for (int r = 0; r < 8; ++r) count += static_cast<int>(std::bitset<8>(glyph[r]).count());
  return count;
}

class DotScroller : public testing::Test {
 protected:
  void SetUp() override {
    ResetScroller(scroller_);
    SetupScroller(scroller_);
  }

  // A text of five strings given as one run of characters and their lengths.
  void UseText(const char* characters, std::array<uint16_t, ScrollStringCount> lengths) {
    // The scroller state holds a pointer to the lengths, so they are copied into the fixture; the
    // parameter is gone once this call returns.
    lengths_ = lengths;
    scroller_.textCharacters = reinterpret_cast<const uint8_t*>(characters);
    scroller_.textLengths = lengths_.data();
    SetupScroller(scroller_);
  }

  // One frame as the driver runs it: the band is clear, the scroller draws, the counter
  // steps.
  void Frame() {
    buffers_.Clear();
    UpdateScroller(scroller_, frameCounter_, buffers_.Frame());
    ++frameCounter_;
  }

  DotScrollerState scroller_{};
  uint16_t frameCounter_ = 0;
  layers_test::TestBuffers buffers_;
  std::array<uint16_t, ScrollStringCount> lengths_{};
};

TEST_F(DotScroller, TextHasTheShapeOfFiveJoinedStrings) {
  const uint16_t expected[ScrollStringCount] = {63, 63, 54, 57, 62};
  const uint8_t* string = scrollText;
  for (int s = 0; s < ScrollStringCount; ++s) {
    SCOPED_TRACE(s + 1);
    const int length = scrollText_line_lengths[s];
    ASSERT_EQ(length, expected[s]);
    for (int i = 0; i < length; ++i) {
      EXPECT_GE(string[i], 32);
      EXPECT_LE(string[i], 122);
    }
    // The third string ends in a comma, so the space that parts it from the fourth has to open the
    // fourth.
    const bool endsWithComma = s == 2;
    EXPECT_EQ(string[length - 1], endsWithComma ? ',' : ' ');
    if (s == 3) {
      EXPECT_EQ(string[0], ' ');
    }
    string += length;
  }
  EXPECT_EQ(scroller_.scrollLength, 299);
}

TEST_F(DotScroller, SetupFreesEverySlotAndFillsTheWave) {
  for (int i = 0; i < DotSlotCount; ++i) ASSERT_EQ(scroller_.dotX[i], -1) << i;
  const std::pair<int, int> checks[] = {{0, 85},   {90, 105}, {158, 93}, {167, 90},
                                        {180, 85}, {199, 79}, {270, 65}, {299, 67},
                                        {338, 77}, {347, 80}, {360, 85}};
  for (const auto& [column, row] : checks) EXPECT_EQ(scroller_.waveTable[column], row) << column;
  // The wave swings 20 rows either side of row 85. A glyph's lowest dots add 28, so the lowest row
  // reached is 133, inside the 200-row buffer.
  for (int i = 0; i < WaveTableSize; ++i) {
    EXPECT_GE(scroller_.waveTable[i], 65);
    EXPECT_LE(scroller_.waveTable[i], 105);
  }
}

TEST_F(DotScroller, CursorRunsOverJoinsSkipsEmptyStringsAndWraps) {
  UseText("ABCDE", {2, 0, 1, 0, 2});
  EXPECT_EQ(scroller_.scrollLength, 5);
  struct Step {
    int16_t cursor;
    char character;
  };
  // The cursor counts from 1 across the joined text, and the call moves it on. Cursor 3 passes the
  // empty second string and finds C; cursor 6 lies beyond the length of 5, so it acts as 1, gives
  // A and leaves 2.
  for (const Step& step :
       {Step{1, 'A'}, Step{2, 'B'}, Step{3, 'C'}, Step{4, 'D'}, Step{5, 'E'}, Step{6, 'A'}}) {
    int16_t cursor = step.cursor;
    EXPECT_EQ(NextScrollChar(scroller_, cursor), step.character) << step.cursor;
    EXPECT_EQ(cursor, step.cursor > 5 ? 2 : step.cursor + 1);
  }
  UseText("XY", {0, 0, 0, 0, 2});
  int16_t cursor = 1;
  EXPECT_EQ(NextScrollChar(scroller_, cursor), 'X');
}

TEST_F(DotScroller, CursorOverTheShippedText) {
  struct Step {
    int16_t cursor;
    int string, index;  // the character expected: string (from 1) and position in it
  };
  // Running sums of the lengths. Cursor 181 is string 4, position 1, so it reads offset 180 + 1 -
  // 1 = 180.
  const int starts[ScrollStringCount] = {0, 63, 126, 180, 237};
  for (const Step& step : {Step{63, 1, 63}, Step{64, 2, 1}, Step{180, 3, 54}, Step{181, 4, 1},
                           Step{299, 5, 62}, Step{300, 1, 1}}) {
    int16_t cursor = step.cursor;
    EXPECT_EQ(NextScrollChar(scroller_, cursor),
              scrollText[starts[step.string - 1] + step.index - 1])
        << step.cursor;
  }
}

TEST_F(DotScroller, GlyphBecomesDotsRightmostBitFirst) {
  UseText("A", {1, 0, 0, 0, 0});
  const uint8_t* glyph = RomFont8x8('A');
  ASSERT_GT(SetPixels('A'), 0);
  EmitCharacter(scroller_);
  int slot = 0;
  for (int r = 0; r < 8; ++r) {
    for (int b = 0; b < 8; ++b) {
      if (((glyph[r] >> b) & 1) == 0) continue;
      // Bit 0 is the glyph's right edge and lands on column 348, bit 7 on 320. The whole glyph
      // therefore starts just off the screen, with its dots 4 pixels apart both ways.
      EXPECT_EQ(scroller_.dotX[slot], 320 + 4 * (7 - b)) << slot;
      EXPECT_EQ(scroller_.dotY[slot], 4 * r) << slot;
      ++slot;
    }
  }
  EXPECT_EQ(scroller_.nextDot, slot);
  EXPECT_EQ(scroller_.dotX[slot], -1);
  EXPECT_EQ(scroller_.scrollCursor, 2);
}

TEST_F(DotScroller, FirstFramesShowTheGlyphColumnByColumn) {
  UseText("A", {1, 0, 0, 0, 0});
  const uint8_t* glyph = RomFont8x8('A');
  // Column k of the glyph first shows at 318 in frame 2k (counting from 0).
  for (int frame = 0; frame < 16; ++frame) {
    Frame();
    int drawn = 0;
    for (int r = 0; r < 8; ++r) {
      for (int k = 0; k < 8; ++k) {
        // Dots move before they are drawn, hence frame + 1. For k = 1, frame 1 gives 320 + 4 - 4 =
        // 320, still off screen, and frame 2 gives 318.
        const int column = 320 + 4 * k - 2 * (frame + 1);
        if (((glyph[r] >> (7 - k)) & 1) == 0 || column >= 320) continue;
        ++drawn;
        EXPECT_EQ(buffers_.At(column, 4 * r + scroller_.waveTable[column]), 24 + 4 * r)
            << "frame " << frame << " row " << r << " column " << k;
      }
    }
    EXPECT_EQ(buffers_.CountNonZero(), drawn) << "frame " << frame;
  }
}

TEST_F(DotScroller, SpaceLeavesAGapOfOneGlyph) {
  UseText("H H", {3, 0, 0, 0, 0});
  const int dots = SetPixels('H');
  ASSERT_GT(dots, 0);
  ASSERT_EQ(SetPixels(' '), 0);
  // Characters enter on frames 0, 16 and 32, so 40 frames take in H, the space and H. The space
  // fills no slot, and 32 frames at 2 pixels make the distance of 64.
  for (int frame = 0; frame < 40; ++frame) Frame();
  ASSERT_EQ(scroller_.nextDot, 2 * dots);
  // The second H's dots stand 64 pixels behind the first's: its own width and the gap.
  for (int i = 0; i < dots; ++i) {
    EXPECT_EQ(scroller_.dotX[dots + i] - scroller_.dotX[i], 64) << i;
    EXPECT_EQ(scroller_.dotY[dots + i], scroller_.dotY[i]) << i;
  }
}

TEST_F(DotScroller, DotAtColumnTwoIsDrawnThenFreedAtZero) {
  frameCounter_ = 1;  // no character this frame
  scroller_.dotX[5] = 4;
  scroller_.dotY[5] = 8;
  const int row = 8 + scroller_.waveTable[2];
  Frame();
  EXPECT_EQ(scroller_.dotX[5], 2);
  EXPECT_EQ(buffers_.At(2, row), 32);
  // The step to 0 frees the slot without drawing it. Zero counts as free just as the set-up's -1
  // does, so the frame after must not move it to -2.
  Frame();
  EXPECT_EQ(scroller_.dotX[5], 0);
  EXPECT_EQ(buffers_.CountNonZero(), 0);
  Frame();
  EXPECT_EQ(scroller_.dotX[5], 0);  // free slots are passed over
}

TEST_F(DotScroller, RingWrapsOntoLiveDotsAndTheyVanishAtOnce) {
  UseText("H", {1, 0, 0, 0, 0});
  const int dots = SetPixels('H');
  ASSERT_GT(dots, 2);
  // Emission begins in the last slot and carries on from 0, so H takes that slot and 0 to dots -
  // 2. The live dots there are overwritten and their next places, columns 98 and 148, stay dark;
  // slot dots - 1 keeps its dot, which moves from 200 to 198.
  scroller_.nextDot = DotSlotCount - 1;
  scroller_.dotX[DotSlotCount - 1] = 100, scroller_.dotY[DotSlotCount - 1] = 0;
  scroller_.dotX[0] = 150, scroller_.dotY[0] = 4;
  scroller_.dotX[dots - 1] = 200, scroller_.dotY[dots - 1] = 8;  // not reached
  Frame();                                                       // frame counter 0: emits
  EXPECT_EQ(scroller_.nextDot, dots - 1);
  EXPECT_GE(scroller_.dotX[DotSlotCount - 1], 318);
  EXPECT_GE(scroller_.dotX[0], 318);
  EXPECT_EQ(buffers_.At(98, scroller_.waveTable[98]), 0);
  EXPECT_EQ(buffers_.At(148, 4 + scroller_.waveTable[148]), 0);
  EXPECT_EQ(buffers_.At(198, 8 + scroller_.waveTable[198]), 32);
}

TEST_F(DotScroller, RhythmOfSixteenFramesGoesOnAcrossTheCounterWrap) {
  UseText("ABCDEFGH", {8, 0, 0, 0, 0});
  // 65504 is 16 times 4094 and 65536 is a multiple of 16 as well, so the step from 65535 to 0
  // leaves the spacing at 16.
  frameCounter_ = 65504;
  int lastEmit = -1;
  for (int frame = 0; frame < 80; ++frame) {
    const int16_t before = scroller_.scrollCursor;
    Frame();
    if (scroller_.scrollCursor == before) continue;
    if (lastEmit >= 0) {
      EXPECT_EQ(frame - lastEmit, 16) << frame;
    }
    lastEmit = frame;
  }
  EXPECT_EQ(frameCounter_, 65504 + 80 - 65536);
  EXPECT_EQ(scroller_.scrollCursor, 6);  // at 65504, 65520, 0, 16 and 32
}

}  // namespace

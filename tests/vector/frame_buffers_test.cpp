// The byte copy and fill, the pixel and line primitives on guarded test buffers, and the
// screen that InitBuffers leaves, the band's copy and its clearing on the machine.
#include "frame_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "layer_test_support.h"
#include "machine_run.h"
#include "platform/services.h"

namespace {

using Pixel = std::pair<int, int>;  // (x, y)

constexpr uint8_t Untouched = 0xFF;  // no row of the gradient has this colour

TEST(ByteTransfers, WriteExactlyCountBytesAndNothingAfter) {
  for (const uint16_t count : {0, 1, 2, 3, 44800, 64000, 65535}) {
    SCOPED_TRACE(count);
    std::vector<uint8_t> source(count + 2u);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + 1);
    std::vector<uint8_t> copied(count + 2u, 0xAA);
    std::vector<uint8_t> filled(count + 2u, 0xAA);

    CopyBytes(source.data(), copied.data(), count);
    FillBytes(filled.data(), count, 0x5C);

    EXPECT_TRUE(std::equal(copied.begin(), copied.begin() + count, source.begin()));
    EXPECT_TRUE(
        std::all_of(filled.begin(), filled.begin() + count, [](uint8_t b) { return b == 0x5C; }));
    EXPECT_EQ(copied[count], 0xAA);
    EXPECT_EQ(filled[count], 0xAA);
  }
}

class Primitives : public testing::Test {
 protected:
  Primitives() { std::fill_n(frame_.workBuffer, FrameBufferBytes, Untouched); }

  std::set<Pixel> Lit() const {
    std::set<Pixel> lit;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (buffers_.At(x, y) != Untouched) lit.insert({x, y});
    return lit;
  }

  layers_test::TestBuffers buffers_;
  const FrameBuffers& frame_ = buffers_.Frame();
};

TEST_F(Primitives, DrawLineLightsTheStartButNotTheEnd) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::set<Pixel> lit;
  };
  const Case cases[] = {
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}}},  // the reverse lights other pixels
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {5, 0, 5, 4, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
      {7, 7, 7, 7, {}},
      {10, 20, 6, 28, {{10, 20}, {10, 21}, {9, 22}, {9, 23}, {8, 24}, {8, 25}, {7, 26}, {7, 27}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    std::fill_n(frame_.workBuffer, FrameBufferBytes, Untouched);
    DrawLine(frame_, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(), c.lit);
  }
}

TEST_F(Primitives, LinePixelsTakeTheColourOfTheirRow) {
  DrawLine(frame_, 10, 120, 50, 120);
  DrawLine(frame_, 100, 40, 130, 160);
  const std::set<Pixel> lit = Lit();
  EXPECT_EQ(lit.size(), 40u + 120u);
  for (const auto& [x, y] : lit) EXPECT_EQ(buffers_.At(x, y), y) << x << "," << y;
}

TEST_F(Primitives, PixelsOutsideTheBuffersAreSkipped) {
  DrawLine(frame_, 10, 190, 10, 205);    // down through row 200
  DrawLine(frame_, 250, 200, 270, 200);  // along row 200
  DrawLine(frame_, 40, -3, 40, 2);       // down from above row 0
  DrawLine(frame_, 318, 199, 322, 199);  // x = 320 of the last row is offset 64,000
  PutPixel(frame_, 5, 200, 77);
  PutPixel(frame_, 319, 199, 78);
  std::set<Pixel> expected = {{40, 0}, {40, 1}, {318, 199}, {319, 199}};
  for (int y = 190; y <= 199; ++y) expected.insert({10, y});
  EXPECT_EQ(Lit(), expected);
  EXPECT_EQ(buffers_.At(319, 199), 78);
  EXPECT_TRUE(buffers_.GuardIntact());
}

TEST_F(Primitives, ColumnsAreNotClipped) {
  PutPixel(frame_, 320, 50, 99);
  DrawLine(frame_, 319, 60, 322, 60);
  EXPECT_EQ(Lit(), (std::set<Pixel>{{0, 51}, {319, 60}, {0, 61}, {1, 61}}));
  EXPECT_EQ(buffers_.At(0, 51), 99);
  EXPECT_EQ(buffers_.At(0, 61), 61);  // the gradient at the very offset written
}

// The line as the algorithm states it, step by step on the coordinates: the offsets of its
// pixels, inside the buffers or not.
std::vector<int> StatedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int dx = x2 - x1, dy = y2 - y1, sx = 1, sy = 1;
  if (dx < 0) sx = -1, dx = -dx;
  if (dy < 0) sy = -1, dy = -dy;
  std::vector<int> offsets;
  int x = x1, y = y1;
  if (dx > dy) {
    for (int err = dx / 2; x != x2;) {
      offsets.push_back(y * 320 + x);
      x += sx, err += dy;
      if (err > dx) y += sy, err -= dx;
    }
  } else {
    for (int err = dy / 2; y != y2;) {
      offsets.push_back(y * 320 + x);
      y += sy, err += dx;
      if (err > dy) x += sx, err -= dy;
    }
  }
  return offsets;
}

// Lines from points inside, on the edges of and outside the buffers to a grid of ends
// around them: each lights exactly the stated pixels that lie inside, in their rows'
// colours, and nothing beyond the buffers.
TEST_F(Primitives, EveryLineLightsTheStatedPixelsInsideTheBuffers) {
  const Pixel starts[] = {{160, 100}, {0, 0},   {319, 199}, {0, 199}, {319, 0},
                          {5, 200},   {-4, 30}, {330, 120}, {200, -3}};
  int lines = 0;
  for (const auto& [x1, y1] : starts) {
    for (int y2 = -9; y2 <= 209; y2 += 11) {
      for (int x2 = -13; x2 <= 333; x2 += 13) {
        std::fill_n(frame_.workBuffer, FrameBufferBytes, Untouched);
        const auto x1s = static_cast<int16_t>(x1), y1s = static_cast<int16_t>(y1);
        DrawLine(frame_, x1s, y1s, static_cast<int16_t>(x2), static_cast<int16_t>(y2));
        std::set<int> inside;
        for (const int offset :
             StatedLine(x1s, y1s, static_cast<int16_t>(x2), static_cast<int16_t>(y2)))
          if (offset >= 0 && offset < FrameBufferBytes) inside.insert(offset);
        const auto lit = static_cast<size_t>(
            std::count_if(frame_.workBuffer, frame_.workBuffer + FrameBufferBytes,
                          [](uint8_t b) { return b != Untouched; }));
        ASSERT_EQ(lit, inside.size()) << x1 << "," << y1 << " to " << x2 << "," << y2;
        for (const int offset : inside)
          ASSERT_EQ(frame_.workBuffer[offset], offset / 320)
              << x1 << "," << y1 << " to " << x2 << "," << y2 << " at " << offset;
        ASSERT_TRUE(buffers_.GuardIntact());
        ++lines;
      }
    }
  }
  EXPECT_EQ(lines, 9 * 20 * 27);
}

TEST_F(Primitives, ClearBandClearsRows30To169Only) {
  ClearBand(frame_);
  for (int y = 0; y < 200; ++y) {
    const uint8_t expected = (y >= BandFirstRow && y < BandFirstRow + BandRowCount) ? 0 : Untouched;
    EXPECT_EQ(buffers_.At(0, y), expected) << y;
    EXPECT_EQ(buffers_.At(319, y), expected) << y;
  }
}

// The whole screen, row by row: every pixel of a row holds the one colour given.
std::array<uint8_t, 200> ScreenRows(const FrameBuffer& screen, bool& uniform) {
  std::array<uint8_t, 200> rows{};
  uniform = true;
  for (int y = 0; y < 200; ++y) {
    rows[static_cast<size_t>(y)] = screen.pixels[y * 320];
    for (int x = 0; x < 320; ++x)
      uniform = uniform && screen.pixels[y * 320 + x] == rows[static_cast<size_t>(y)];
  }
  return rows;
}

TEST(InitBuffers, DrawsTheBarsAndFillsTheBuffers) {
  vector_test::EventLog log;
  bool gradientRowsHoldTheirRow = false;
  bool workBufferClear = false;
  const pc::RunResult result = vector_test::RunOnMachine(
      [&] {
        SetVideoMode(VideoModeGraphics);
        FrameBuffers buffers;
        InitBuffers(buffers);
        gradientRowsHoldTheirRow = true;
        for (int i = 0; i < FrameBufferBytes; ++i)
          gradientRowsHoldTheirRow =
              gradientRowsHoldTheirRow && buffers.gradientBuffer[i] == i / 320;
        workBufferClear = std::all_of(buffers.workBuffer, buffers.workBuffer + FrameBufferBytes,
                                      [](uint8_t b) { return b == 0; });
      },
      &log);

  EXPECT_EQ(log.ValuesOf(vector_test::Kind::Allocate), (std::vector<int>{64000, 64000}));
  EXPECT_TRUE(gradientRowsHoldTheirRow);
  EXPECT_TRUE(workBufferClear);
  bool uniform = false;
  const std::array<uint8_t, 200> rows = ScreenRows(result.finalDisplay.video, uniform);
  EXPECT_TRUE(uniform);  // the leftmost column of a bar matches the rest of its row
  for (int y = 0; y < 200; ++y) {
    int expected = 0;  // row 0 and the band
    if (y >= 1 && y <= 30) expected = 230 - y;
    if (y >= 170) expected = y + 31;
    EXPECT_EQ(rows[static_cast<size_t>(y)], expected) << "row " << y;
  }
}

TEST(PresentBand, CopiesRows30To169ToTheScreen) {
  const pc::RunResult result = vector_test::RunOnMachine([] {
    SetVideoMode(VideoModeGraphics);
    FrameBuffers buffers;
    InitBuffers(buffers);
    for (int y = 0; y < 200; ++y)
      FillBytes(buffers.workBuffer + 320 * y, 320, static_cast<uint8_t>(y ^ 0x55));
    PresentBand(buffers);
  });
  bool uniform = false;
  const std::array<uint8_t, 200> rows = ScreenRows(result.finalDisplay.video, uniform);
  EXPECT_TRUE(uniform);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[29], 201);  // the bars stay
  EXPECT_EQ(rows[30], 30 ^ 0x55);
  EXPECT_EQ(rows[169], 169 ^ 0x55);
  EXPECT_EQ(rows[170], 201);
}

}  // namespace

// The advertisement picture: white text on black, five lines per board on shared rows, each
// line filling its rows and centred on the middle of its half of the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "indexed_png.h"

namespace bounce_assets {
namespace {

constexpr int kWhite = 15;

struct Band {
  int top = 0;
  int bottom = 0;
};
// Both ends belong to a band. The rows left over, 0 to 1, the gaps between bands and 82 to 199,
// have to be black.
constexpr Band kBands[] = {{2, 11}, {18, 31}, {36, 45}, {53, 65}, {70, 81}};

struct Half {
  int first_column = 0;
  int last_column = 0;
  int axis_column = 0;
};
// Each axis is half a column off the exact middle of its half (79.5 and 239.5), and the two mirror
// each other: 319 - 79 = 240.
constexpr Half kHalves[] = {{0, 159, 79}, {160, 319, 240}};

bool InBand(int y) {
  return std::any_of(std::begin(kBands), std::end(kBands),
                     [y](const Band& band) { return y >= band.top && y <= band.bottom; });
}

TEST(BouncePicture, IsBlackAndWhiteWithTextOnlyInTheBands) {
  const IndexedPng picture = ReadIndexedPng("picture.png");
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int colour = picture.At(x, y);
      // ASSERT ends the test at the first bad pixel; a wrong picture could otherwise report up to
      // 64000 of them.
      ASSERT_TRUE(colour == 0 || colour == kWhite)
          << "colour " << colour << " at " << x << "," << y;
      if (!InBand(y)) {
        ASSERT_EQ(colour, 0) << "row " << y << " must be black, column " << x;
      }
    }
  }
}

TEST(BouncePicture, EachLineFillsItsRowsCentredInItsHalf) {
  const IndexedPng picture = ReadIndexedPng("picture.png");
  ASSERT_EQ(picture.width, 320);
  for (const Band& band : kBands) {
    for (const Half& half : kHalves) {
      SCOPED_TRACE("rows " + std::to_string(band.top) + "-" + std::to_string(band.bottom) +
                   ", axis " + std::to_string(half.axis_column));
      // With no white pixel in the area, top stays 999 and bottom -1, and the checks below fail.
      int top = 999, bottom = -1, left = 999, right = -1;
      for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = half.first_column; x <= half.last_column; ++x) {
          if (picture.At(x, y) != kWhite) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      // The line has to touch both the first and the last row of its band, in each half on its
      // own.
      EXPECT_EQ(top, band.top);
      EXPECT_EQ(bottom, band.bottom);
      EXPECT_GT(left, half.first_column);  // the line keeps clear of its half's edges
      EXPECT_LT(right, half.last_column);
      // Dividing by 2.0 keeps the half column: a line from 20 to 139 gives 79.5, which is 0.5 from
      // axis 79.
      EXPECT_NEAR((left + right) / 2.0, half.axis_column, 2.0);
      EXPECT_GT(right - left, 60) << "a line of text, not a mark";
    }
  }
}

}  // namespace
}  // namespace bounce_assets

// Where a picture changed: the rows' changed columns and the rectangles a screen draws again.
#include "platform/core/picture_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pc::ColumnRange;
using pc::IndexedPicture;
using pc::PictureRect;

IndexedPicture Blank(int width, int height) {
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return picture;
}

void Set(IndexedPicture& picture, int x, int y, uint8_t index) {
  picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                 static_cast<size_t>(x)] = index;
}

TEST(ChangedColumns, FromTheFirstToTheLastDifferingPixelAtAnyOffset) {
  // Single pixels and pairs on either side of the eight-pixel steps, and the row's ends.
  struct Case {
    std::vector<int> changed;
    ColumnRange expected;
  };
  const Case cases[] = {
      {{}, {0, 0}},         {{0}, {0, 1}},        {{19}, {19, 20}},   {{7}, {7, 8}},
      {{8}, {8, 9}},        {{7, 8}, {7, 9}},     {{0, 19}, {0, 20}}, {{3, 15}, {3, 16}},
      {{11, 12}, {11, 13}}, {{16, 17}, {16, 18}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> before(20, 5);
    std::vector<uint8_t> now = before;
    for (const int x : c.changed) now[static_cast<size_t>(x)] = 6;
    EXPECT_EQ(pc::ChangedColumns(now.data(), before.data(), now.size()), c.expected)
        << "changed: " << testing::PrintToString(c.changed);
  }
}

TEST(ChangedRects, EachRunOfChangedRowsFromItsFirstToItsLastChangedColumn) {
  const IndexedPicture before = Blank(40, 30);
  IndexedPicture now = before;
  std::vector<PictureRect> rects;
  pc::ChangedRects(now, before, rects);
  EXPECT_TRUE(rects.empty()) << "the same picture";

  // Two logos' worth of change: rows 2-4 in two places of different width, row 10 alone,
  // and the last row's last pixel.
  Set(now, 5, 2, 1);
  Set(now, 9, 3, 1);
  Set(now, 3, 4, 1);
  Set(now, 20, 10, 2);
  Set(now, 21, 10, 2);
  Set(now, 39, 29, 3);
  pc::ChangedRects(now, before, rects);
  EXPECT_EQ(rects, (std::vector<PictureRect>{{3, 2, 7, 3}, {20, 10, 2, 1}, {39, 29, 1, 1}}));
}

TEST(ChangedRects, TheWholePictureWhenItsSizeOrPaletteChanged) {
  const IndexedPicture before = Blank(40, 30);
  std::vector<PictureRect> rects;
  IndexedPicture faded = before;
  faded.palette.bytes()[767] = 63;
  pc::ChangedRects(faded, before, rects);
  EXPECT_EQ(rects, (std::vector<PictureRect>{{0, 0, 40, 30}}));

  const IndexedPicture text = Blank(72, 40);
  pc::ChangedRects(text, before, rects);
  EXPECT_EQ(rects, (std::vector<PictureRect>{{0, 0, 72, 40}}));
  pc::ChangedRects(before, IndexedPicture{}, rects);  // nothing drawn before
  EXPECT_EQ(rects, (std::vector<PictureRect>{{0, 0, 40, 30}}));
}

}  // namespace

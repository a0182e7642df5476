// Where a picture differs from the one shown before it, so that a screen draws again only
// that (bounce's logos move over a still picture): the window scales again only the changed
// columns of each row, the page draws again only the changed rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/display.h"

namespace pc {

// Columns [first, end) of a row; none when first == end.
struct ColumnRange {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
  bool operator==(const ColumnRange&) const = default;
};

// From the first to the last of the `count` pixels in which rows `now` and `before` differ.
ColumnRange ChangedColumns(const uint8_t* now, const uint8_t* before, size_t count);

// Pixels [x, x + width) by [y, y + height).
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Rectangles, top to bottom, that together cover every pixel of `now` which shows otherwise
// than in `before`: one for each run of adjacent rows that change, from the first to the last
// column changed in any of them. The whole picture when the size or the palette differs;
// none when the pictures are the same.
void ChangedRects(const IndexedPicture& now, const IndexedPicture& before,
                  std::vector<PictureRect>& out);

}  // namespace pc

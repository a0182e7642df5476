/*
 * Finds which parts of a picture differ from the one before, as a list of rectangles. Each row is
 * reduced to the span of columns that changed, and neighbouring changed rows are merged into one
 * rectangle that covers their spans.
 */
#include "platform/core/picture_changes.h"

#include <algorithm>
#include <cstring>

namespace pc {

// The result is half-open. With 20 pixels that differ at 9 and 11, the front scan skips 8 and then
// 1, the back scan drops 12..19, and the result is {9, 12}.
ColumnRange ChangedColumns(const uint8_t* now, const uint8_t* before, size_t count) {
  if (std::memcmp(now, before, count) == 0) return {};
  // Eight at a time from each end, then pixel by pixel.
  auto word = [](const uint8_t* p) {
    uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  // The scans below need no bounds check, because memcmp has shown that some pixel differs.
  size_t first = 0;
  while (first + 8 <= count && word(now + first) == word(before + first)) first += 8;
  while (now[first] == before[first]) ++first;
  size_t end = count;
  while (end >= first + 8 && word(now + end - 8) == word(before + end - 8)) end -= 8;
  while (now[end - 1] == before[end - 1]) --end;
  return {static_cast<int>(first), static_cast<int>(end)};
}

void ChangedRects(const IndexedPicture& now, const IndexedPicture& before,
                  std::vector<PictureRect>& out) {
  out.clear();
  if (now.width <= 0 || now.height <= 0) return;
  // A new size or palette can alter every pixel on show, so the whole picture is reported.
  if (now.width != before.width || now.height != before.height ||
      before.pixels.size() != now.pixels.size() ||
      !std::equal(now.palette.bytes(), now.palette.bytes() + PaletteBytes,
                  before.palette.bytes())) {
    out.push_back({0, 0, now.width, now.height});
    return;
  }
  const auto width = static_cast<size_t>(now.width);
  bool open = false;  // the last rectangle takes the row above
  for (int y = 0; y < now.height; ++y) {
    const size_t at = static_cast<size_t>(y) * width;
    const ColumnRange columns =
        ChangedColumns(now.pixels.data() + at, before.pixels.data() + at, width);
    if (columns.empty()) {
      // An unchanged row closes the rectangle.
      open = false;
      continue;
    }
    if (!open) {
      out.push_back({columns.first, y, columns.end - columns.first, 1});
      open = true;
      continue;
    }
    PictureRect& rect = out.back();
    const int left = std::min(rect.x, columns.first);
    const int right = std::max(rect.x + rect.width, columns.end);
    rect = {left, rect.y, right - left, rect.height + 1};
  }
}

}  // namespace pc

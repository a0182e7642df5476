/*
 * Nearest-neighbour scaling in two steps: a map of source positions is worked out from the two
 * sizes alone, then pictures are copied through it by lookup, so one map serves every picture of
 * the same size. The span calculation inverts the same rounding, from source columns back to
 * output columns.
 */
#include "record/picture_scaling.h"

#include <cstring>

namespace pc {

ScaleMap MakeScaleMap(int sourceWidth, int sourceHeight, int width, int height) {
  ScaleMap map;
  map.sourceWidth = sourceWidth;
  map.sourceHeight = sourceHeight;
  map.columns.resize(static_cast<size_t>(width));
  map.rows.resize(static_cast<size_t>(height));
  for (int x = 0; x < width; ++x) map.columns[static_cast<size_t>(x)] = x * sourceWidth / width;
  for (int y = 0; y < height; ++y) map.rows[static_cast<size_t>(y)] = y * sourceHeight / height;
  return map;
}

void OutputSpan(int sourceFirst, int sourceEnd, int sourceSize, int size, int& first, int& end) {
  // X shows source s exactly when s * size <= X * sourceSize < (s + 1) * size.
  auto firstShowing = [&](int s) { return (s * size + sourceSize - 1) / sourceSize; };
  // Both ends round up, so neighbouring spans meet without overlap. When shrinking, a span can be
  // empty: from 720 to 640, source column 8 gives [8, 8), since output 7 shows column 7 and output
  // 8 shows column 9.
  first = firstShowing(sourceFirst);
  end = firstShowing(sourceEnd);
}

// The map must have been made for the size of `in`. The two pictures must be distinct, because
// `out` is resized before the pixels of `in` are read.
void ScalePicture(const IndexedPicture& in, const ScaleMap& map, IndexedPicture& out) {
  const size_t width = map.columns.size();
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(map.rows.size());
  out.palette = in.palette;
  out.pixels.resize(width * map.rows.size());
  for (size_t y = 0; y < map.rows.size(); ++y) {
    uint8_t* row = out.pixels.data() + y * width;
    // Enlarging repeats rows, which are copied whole: from 200 to 1200 rows, five of every six
    // come this way.
    if (y > 0 && map.rows[y] == map.rows[y - 1]) {
      std::memcpy(row, row - width, width);
      continue;
    }
    const uint8_t* source =
        in.pixels.data() + static_cast<size_t>(map.rows[y]) * static_cast<size_t>(in.width);
    for (size_t x = 0; x < width; ++x) row[x] = source[map.columns[x]];
  }
}

}  // namespace pc

// Sizes and rectangles in whole pixels, as the front ends draw: the window's output, the
// page's canvas, where the viewer's display goes on them; and the sharp look's first step,
// which both take.
#pragma once

#include <algorithm>

namespace pc::player {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// The picture enlarged by the largest whole factor along each axis that still fits in
// `target` (at least 1): every source pixel the same block, before the filter to the box.
constexpr Size IntegerScaledSize(Size picture, Size target) {
  const int factorX = std::max(1, target.width / picture.width);
  const int factorY = std::max(1, target.height / picture.height);
  return {picture.width * factorX, picture.height * factorY};
}

}  // namespace pc::player

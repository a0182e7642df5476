// Sizes and rectangles in whole pixels, as the front ends draw: the window's output, the
// page's canvas, where the viewer's display goes on them.
#pragma once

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

}  // namespace pc::player

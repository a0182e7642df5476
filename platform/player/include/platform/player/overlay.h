// The viewer's on-screen display: a few lines of text in a dark box, drawn by the front end
// (the window, the page) over its picture (never into the machine's pictures, captures or
// recordings), in the text mode's own 8x16 font. Plain functions, for any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/player/geometry.h"

namespace pc::player {

struct OverlayImage {
  Size size{};
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, opaque
};

// The glyphs grow with the output: twice as large from 1200 rows, and so on.
int OverlayScale(Size window);

// `lines` in code page 437 bytes; an empty list gives an empty image.
OverlayImage RenderOverlay(const std::vector<std::string>& lines, int scale);

// Where the image goes in an output of `window`: near its top left corner.
Rect OverlayPlace(Size image, Size window);

}  // namespace pc::player

// The viewer's on-screen display: a few lines of text in a dark box, drawn by the front end
// (the window, the page) over its picture (never into the machine's pictures, captures or
// recordings), in the text mode's own 8x16 font. The box is fitted whole into the output:
// its lines are wrapped to the output's width and, where the 8x16 glyphs take too many
// rows, drawn in the ROM's 8x8 font, and in a small output made smaller still. Plain
// functions, for any thread.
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

// Where the box goes: near the output's top left corner (the viewer's status and help), or
// near its bottom left one (a word that stays, such as how to close the window at the end,
// under the text a program leaves at the top of its screen).
enum class OverlayCorner { TopLeft, BottomLeft };

// The glyphs grow with the output: twice as large from 1200 rows, and so on.
int OverlayScale(Size window);

// `lines` wrapped at their spaces to at most `columns` characters. A line's further lines
// begin under the text after its first gap of two spaces or more (what a key does, beside
// the key), else two columns in; a word longer than a line is cut.
std::vector<std::string> WrapOverlayLines(const std::vector<std::string>& lines, int columns);

// `lines` (code page 437 bytes) as the box for an output of `window`, which holds it whole
// at OverlayPlace; an empty list, or an output too small for any box, gives an empty image.
OverlayImage FitOverlay(const std::vector<std::string>& lines, Size window);

// Where the image goes in an output of `window`.
Rect OverlayPlace(Size image, Size window, OverlayCorner corner = OverlayCorner::TopLeft);

}  // namespace pc::player

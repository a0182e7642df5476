// Where the picture goes in the window. A VGA monitor shows both the 320x200 graphics mode
// and the 720x400 text mode across the same 4:3 screen, so neither has square pixels. By
// default (sharp) the picture is first enlarged by whole factors with nearest-neighbour
// sampling (every source pixel becomes the same block, every row as high as the next), then
// filtered linearly to the 4:3 rectangle, which only blends the edges of those blocks: sharp,
// without uneven rows. The other choices: whole factors alone (integer: black around, no
// filter), nearest-neighbour or linear filtering straight to the rectangle; and square pixels
// (aspect 1:1, 320x200 as 16:10) instead of the monitor's 4:3.
#pragma once

#include <optional>
#include <string>

#include "platform/host/looks.h"
#include "platform/player/geometry.h"

namespace pc::window {

using player::IntegerScaledSize;
using player::Rect;
using player::Size;

Scaling NextScaling(Scaling scaling);

inline constexpr Size BaseWindowSize{320, 240};
inline constexpr Size DefaultWindowSize{960, 720};

// The largest 4:3 rectangle in `output`, centred; the rest is black.
Rect LetterboxRect(Size output);

// Integer scaling's whole factors for a picture in `output`: the same on both axes for 1:1;
// for 4:3 the largest pair that keeps 4:3 exactly (5x6 for 320x200, as screenshots are, and
// 20x27 for the 720x400 text screen), or, where even the smallest such pair does not fit,
// as high as fits and as wide as comes nearest to 4:3, which is then not 4:3 (`exact`).
// Null where even 1x1 does not fit.
struct IntegerFactors {
  int x = 1;
  int y = 1;
  bool exact = true;     // the picture keeps the aspect asked for
  Size smallestExact{};  // the output that the smallest exact pair needs
};
std::optional<IntegerFactors> IntegerScaling(Size picture, Size output, Aspect aspect);

// Where a picture of `picture`'s size goes in `output`, centred: the largest rectangle of
// the aspect's shape; for integer scaling its whole factors (IntegerScaling), or that
// largest rectangle where even 1x1 does not fit.
Rect PictureRect(Size picture, Size output, Scaling scaling, Aspect aspect);

// What the viewer's display says of how a picture is shown: "sharp  4:3", or for integer
// scaling that does not keep 4:3 in this output, what it shows instead, as
// "integer 3x3 960x600, not 4:3 (that from 1600x1200)".
std::string ShownAs(Size picture, Size output, Scaling scaling, Aspect aspect);

// The window's first size: `scale` times 320x240 when asked for, else 960x720, or the
// largest 4:3 size that fits `desktop` when that is smaller (`desktop` 0x0: unknown).
Size InitialWindowSize(int scale, Size desktop);

}  // namespace pc::window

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
#include <string_view>

namespace pc::window {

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

enum class Scaling { Sharp, Integer, Nearest, Linear };
enum class Aspect { Monitor, Square };  // 4:3, 1:1

// "sharp", "integer", "nearest", "linear"; "4:3", "1:1".
const char* ScalingName(Scaling scaling);
const char* AspectName(Aspect aspect);
std::optional<Scaling> ScalingByName(std::string_view name);
std::optional<Aspect> AspectByName(std::string_view name);
Scaling NextScaling(Scaling scaling);

inline constexpr Size BaseWindowSize{320, 240};
inline constexpr Size DefaultWindowSize{960, 720};

// The largest 4:3 rectangle in `output`, centred; the rest is black.
Rect LetterboxRect(Size output);

// The picture enlarged by the largest whole factor along each axis that still fits in
// `target` (at least 1).
Size IntegerScaledSize(Size picture, Size target);

// Where a picture of `picture`'s size goes in `output`, centred: the largest rectangle of
// the aspect's shape; for integer scaling whole factors on each axis (the same on both for
// 1:1, else the nearest to 4:3), or that largest rectangle where even 1x1 does not fit.
Rect PictureRect(Size picture, Size output, Scaling scaling, Aspect aspect);

// The window's first size: `scale` times 320x240 when asked for, else 960x720, or the
// largest 4:3 size that fits `desktop` when that is smaller (`desktop` 0x0: unknown).
Size InitialWindowSize(int scale, Size desktop);

}  // namespace pc::window

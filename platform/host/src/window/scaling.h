// Where the picture goes in the window. A VGA monitor shows both the 320x200 graphics mode
// and the 720x400 text mode across the same 4:3 screen, so neither has square pixels. The
// picture is first enlarged by whole factors with nearest-neighbour sampling (every source
// pixel becomes the same block, every row as high as the next), then filtered linearly to
// the 4:3 rectangle, which only blends the edges of those blocks: sharp, without uneven rows.
#pragma once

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

inline constexpr Size BaseWindowSize{320, 240};
inline constexpr Size DefaultWindowSize{960, 720};

// The largest 4:3 rectangle in `output`, centred; the rest is black.
Rect LetterboxRect(Size output);

// The picture enlarged by the largest whole factor along each axis that still fits in
// `target` (at least 1).
Size IntegerScaledSize(Size picture, Size target);

// The window's first size: `scale` times 320x240 when asked for, else 960x720, or the
// largest 4:3 size that fits `desktop` when that is smaller (`desktop` 0x0: unknown).
Size InitialWindowSize(int scale, Size desktop);

}  // namespace pc::window

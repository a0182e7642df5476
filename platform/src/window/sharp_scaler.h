// The scaling of scaling.h done on the processor, for windows without a graphics processor
// to do it: nearest-neighbour to whole factors, then a linear filter to the output size,
// in one pass. Along each axis an output pixel takes at most two source pixels, and only
// where it straddles the edge of two enlarged pixels does it take both; so a row of output
// is mostly a copy of the row above, and only the rows at block edges need blending.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/display.h"
#include "window/scaling.h"

namespace pc::window {

// Where output position i along one axis samples the source: `first`, blended with
// `second` by `weight` / 256 (weight 0: `first` alone).
struct Tap {
  int first = 0;
  int second = 0;
  uint32_t weight = 0;
  bool operator==(const Tap&) const = default;
};

// The taps for `output` positions over `source` ones, enlarged by max(1, output / source)
// and then filtered linearly, sampling at pixel centres.
std::vector<Tap> AxisTaps(int source, int output);

class SharpScaler {
 public:
  // Writes `picture`, through its palette, scaled to `size` into `out` (rows `pitchPixels`
  // apart) as 0xAARRGGBB.
  void Scale(const IndexedPicture& picture, Size size, uint32_t* out, int pitchPixels);

 private:
  Size picture_{};
  Size size_{};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<uint32_t> wideRows_;  // each source row, already scaled across
};

}  // namespace pc::window

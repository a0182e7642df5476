// Indexed pictures brought to one output size by nearest-neighbour scaling, so that a run
// that switches between the 320x200 graphics screen and the 720x400 text screen keeps one
// size. Output column X shows source column X * sourceWidth / outputWidth, rounded down:
// graphics to 1600x1200 is exactly 5 x 6 per pixel, the 4:3 shape of the monitor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/display.h"

namespace pc {

inline constexpr int MonitorWidth = 1600;
inline constexpr int MonitorHeight = 1200;

// Which source column and row each output column and row shows.
struct ScaleMap {
  int sourceWidth = 0;
  int sourceHeight = 0;
  std::vector<int> columns;
  std::vector<int> rows;
};

ScaleMap MakeScaleMap(int sourceWidth, int sourceHeight, int width, int height);

// The output columns [first, end) that show source columns [sourceFirst, sourceEnd).
void OutputSpan(int sourceFirst, int sourceEnd, int sourceSize, int size, int& first, int& end);

// Scales `in` to the map's output size, keeping its palette.
void ScalePicture(const IndexedPicture& in, const ScaleMap& map, IndexedPicture& out);

}  // namespace pc

// The scaling of scaling.h done on the processor, for windows without a graphics processor
// to do it. Sharp: nearest-neighbour to whole factors, then a linear filter to the output
// size, in one pass. Along each axis an output pixel takes at most two source pixels, and
// only where it straddles the edge of two enlarged pixels does it take both; so a row of
// output is mostly a copy of the row above, and only the rows at block edges need blending.
// Integer and nearest take one source pixel for each output pixel; linear blends the two
// nearest source pixels on each axis.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/display.h"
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

// The taps for `output` positions over `source` ones, sampling at pixel centres. Sharp (and
// integer, whose output is a whole multiple): enlarged by max(1, output / source), then
// filtered linearly; nearest: the source pixel under the centre; linear: the two nearest.
std::vector<Tap> AxisTaps(int source, int output, Scaling scaling = Scaling::Sharp);

// Output rows [first, end), columns [left, right).
struct RowSpan {
  int first = 0;
  int end = 0;
  int left = 0;
  int right = 0;
  bool operator==(const RowSpan&) const = default;
};

// Output columns [left, right).
struct ColumnSpan {
  int left = 0;
  int right = 0;
};

// Keeps what it scaled last, so that when `out` still holds that, only what shows the source
// pixels that changed is written again: in the rows below changed source rows, the columns
// from their first to their last changed pixel (bounce's logos move over a still picture).
class PictureScaler {
 public:
  // Writes `picture`, through its palette, scaled to `size` into `out` (rows `pitchPixels`
  // apart) as 0xAARRGGBB; all of it when `whole`, else only what differs from the last
  // picture. Returns the runs of rows written (each with the columns written), top to bottom.
  const std::vector<RowSpan>& Scale(const IndexedPicture& picture, Size size, uint32_t* out,
                                    int pitchPixels, bool whole = true,
                                    Scaling scaling = Scaling::Sharp);

 private:
  // Output columns [left, right) of one source row, scaled across into `wide`.
  void ScaleAcross(const uint8_t* in, const std::array<uint32_t, PaletteEntries>& colours,
                   uint32_t* wide, size_t left, size_t right);
  // The output columns that show source columns [first, end).
  ColumnSpan OutputColumns(int first, int end) const;

  Size picture_{};
  Size size_{};
  Scaling scaling_ = Scaling::Sharp;
  // The column taps, split for the inner loop (a blend's second pixel is the next one).
  std::vector<uint16_t> columnFirst_;
  std::vector<uint16_t> columnWeight_;
  bool columnsBlend_ = false;
  std::vector<Tap> rows_;
  std::vector<uint32_t> rowColours_;  // one source row through the palette
  std::vector<uint32_t> wideRows_;    // each source row, already scaled across
  std::vector<uint8_t> lastPixels_;
  Palette lastPalette_{};
  std::vector<ColumnSpan> changed_;  // per source row, in this call (empty: unchanged)
  std::vector<RowSpan> written_;
};

}  // namespace pc::window

/*
 * Scales a palette picture in two passes, one per axis, each led by its own table of taps. The
 * first turns every source row into a row of colours at output width, kept in wideRows_; the
 * second copies or blends those rows into the output. The tables are rebuilt only when a size
 * changes, while the colours are looked up anew on each call, since the palette may have changed.
 */
#include "window/sharp_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "window/pixels.h"

namespace pc::window {
namespace {

// Two pixels mixed channel by channel, b weighing `weight` / 256; red and blue in one
// multiply, alpha and green in the other.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  // The two weights add up to 256, so a channel's sum is at most 255 * 256 and cannot carry into
  // its neighbour.
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  // Not shifted back: these channels were moved down by 8 bits, and the weights' total of 256
  // lifts them into place again.
  const uint32_t alphaGreen = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight);
  return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

}  // namespace

std::vector<Tap> AxisTaps(int source, int output) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(output, 0)));
  if (source <= 0) return taps;
  const int64_t factor = std::max(1, output / source);
  const int64_t enlarged = source * factor;
  // With source 2 and output 5, factor is 2 and enlarged 4. For i = 2, position is 384: left 1,
  // first 0, second 1, weight 128. For i = 1 it is 179, and both neighbours lie in source pixel 0.
  for (int i = 0; i < output; ++i) {
    // The centre of output pixel i in enlarged pixels, less half a pixel, in 1/256ths.
    const int64_t position = ((2 * int64_t{i} + 1) * enlarged * 128) / output - 128;
    Tap& tap = taps[static_cast<size_t>(i)];
    if (position <= 0) continue;  // left of the first centre: the first pixel alone
    const int64_t left = position / 256;
    // No enlarged pixel lies to the right to blend with.
    if (left >= enlarged - 1) {
      tap.first = tap.second = source - 1;
      continue;
    }
    tap.first = static_cast<int>(left / factor);
    tap.second = static_cast<int>((left + 1) / factor);
    tap.weight = tap.first == tap.second ? 0 : static_cast<uint32_t>(position % 256);
    if (tap.weight == 0) tap.second = tap.first;
  }
  return taps;
}

void SharpScaler::Scale(const IndexedPicture& picture, Size size, uint32_t* out, int pitchPixels) {
  const Size pictureSize{picture.width, picture.height};
  if (!(pictureSize == picture_) || !(size == size_)) {
    picture_ = pictureSize;
    size_ = size;
    columns_ = AxisTaps(picture.width, size.width);
    rows_ = AxisTaps(picture.height, size.height);
    wideRows_.assign(static_cast<size_t>(picture.height) * static_cast<size_t>(size.width), 0);
  }
  const std::array<uint32_t, PaletteEntries> colours = ColourTable(picture.palette);
  const auto width = static_cast<size_t>(size.width);

  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels.data() + static_cast<size_t>(y * picture.width);
    uint32_t* wide = wideRows_.data() + static_cast<size_t>(y) * width;
    for (size_t x = 0; x < width; ++x) {
      const Tap& tap = columns_[x];
      const uint32_t first = colours[in[tap.first]];
      wide[x] = tap.weight == 0 ? first : Blend(first, colours[in[tap.second]], tap.weight);
    }
  }

  for (int y = 0; y < size.height; ++y) {
    const Tap& tap = rows_[static_cast<size_t>(y)];
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    const uint32_t* first = wideRows_.data() + static_cast<size_t>(tap.first) * width;
    if (tap.weight == 0) {
      std::memcpy(row, first, width * sizeof(uint32_t));
      continue;
    }
    const uint32_t* second = wideRows_.data() + static_cast<size_t>(tap.second) * width;
    for (size_t x = 0; x < width; ++x) row[x] = Blend(first[x], second[x], tap.weight);
  }
}

}  // namespace pc::window

/*
 * Palette indices become 32-bit pixels through a table of 256 colours built once per picture.
 * Source rows are tightly packed and read straight through; only the output steps by a pitch.
 */
#include "window/pixels.h"

#include "platform/core/dac_colours.h"

namespace pc::window {

std::array<uint32_t, PaletteEntries> ColourTable(const Palette& palette) {
  return pc::ColourTable<PixelOrder::ArgbWord>(palette);
}

void ConvertPicture(const IndexedPicture& picture, uint32_t* out, int pitchPixels) {
  const std::array<uint32_t, PaletteEntries> table = ColourTable(picture.palette);
  const uint8_t* in = picture.pixels.data();
  for (int y = 0; y < picture.height; ++y) {
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    for (int x = 0; x < picture.width; ++x) row[x] = table[*in++];
  }
}

}  // namespace pc::window

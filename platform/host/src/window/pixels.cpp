#include "window/pixels.h"

#include "png_writer.h"

namespace pc::window {

std::array<uint32_t, PaletteEntries> ColourTable(const Palette& palette) {
  std::array<uint32_t, PaletteEntries> table{};
  for (int i = 0; i < PaletteEntries; ++i) {
    const Colour& c = palette[i];
    table[static_cast<size_t>(i)] = 0xFF000000u | uint32_t{WidenDacValue(c.red)} << 16 |
                                    uint32_t{WidenDacValue(c.green)} << 8 | WidenDacValue(c.blue);
  }
  return table;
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

// The DAC's 6-bit entries as the 8-bit colours every picture file and every screen shows,
// laid out in the pixel order of where they go. One table of 256 serves a whole picture.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "platform/core/display.h"

namespace pc {

struct Rgb8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

enum class PixelOrder {
  Rgb,        // three bytes red, green, blue (PNG, GIF, the hashed pictures)
  ArgbWord,   // 32-bit words 0xAARRGGBB (SDL's ARGB8888, ffmpeg's native-endian palette)
  RgbaBytes,  // bytes red, green, blue, alpha in memory, as a little-endian machine's words
};

template <PixelOrder Order>
using PixelOf = std::conditional_t<Order == PixelOrder::Rgb, Rgb8, uint32_t>;

template <PixelOrder Order>
constexpr PixelOf<Order> DacColour(const Colour& c) {
  const uint8_t red = WidenDacValue(c.red);
  const uint8_t green = WidenDacValue(c.green);
  const uint8_t blue = WidenDacValue(c.blue);
  if constexpr (Order == PixelOrder::Rgb) {
    return Rgb8{red, green, blue};
  } else if constexpr (Order == PixelOrder::ArgbWord) {
    return 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
  } else {
    return 0xFF000000u | uint32_t{blue} << 16 | uint32_t{green} << 8 | red;
  }
}

template <PixelOrder Order>
std::array<PixelOf<Order>, PaletteEntries> ColourTable(const Palette& palette) {
  std::array<PixelOf<Order>, PaletteEntries> table{};
  for (int i = 0; i < PaletteEntries; ++i)
    table[static_cast<size_t>(i)] = DacColour<Order>(palette[i]);
  return table;
}

}  // namespace pc

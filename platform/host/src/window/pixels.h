// Pictures in DAC indices turned into the 32-bit pixels (0xAARRGGBB) that the window shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/display.h"

namespace pc::window {

// The 256 DAC entries as opaque 32-bit colours, widened as the capture files widen them.
std::array<uint32_t, PaletteEntries> ColourTable(const Palette& palette);

// Two pixels mixed channel by channel, b weighing `weight` / 256; red and blue in one
// multiply, alpha and green in the other.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  const uint32_t alphaGreen = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight);
  return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

// Writes the picture through its palette into `out`, rows `pitchPixels` apart.
void ConvertPicture(const IndexedPicture& picture, uint32_t* out, int pitchPixels);

}  // namespace pc::window

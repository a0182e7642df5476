// Pictures in DAC indices turned into the 32-bit pixels (0xAARRGGBB) that the window shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/display.h"

namespace pc::window {

// The 256 DAC entries as opaque 32-bit colours, widened as the capture files widen them.
std::array<uint32_t, PaletteEntries> ColourTable(const Palette& palette);

// Writes the picture through its palette into `out`, rows `pitchPixels` apart.
void ConvertPicture(const IndexedPicture& picture, uint32_t* out, int pitchPixels);

}  // namespace pc::window

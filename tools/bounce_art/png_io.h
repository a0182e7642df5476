// PNG output of the drawn assets: indexed images with the palette as PLTE, and true-colour
// previews.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace bounce_art {

// 6-bit DAC component to 8 bits, the top bits repeated so 63 becomes 255.
inline std::uint8_t Expand6(int v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// Writes `image` as an 8-bit palette PNG with all 256 entries of `palette`; throws
// std::runtime_error when the file cannot be written.
void WriteIndexedPng(const std::string& path, const Image& image, const Palette& palette);

// Writes a true-colour PNG from R, G, B bytes, row by row.
void WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb);

}  // namespace bounce_art

// Reading the committed assets as they are on disk: 8-bit palette PNGs with their raw
// indices and PLTE, and the palette text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bounce_assets {

struct IndexedPng {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  bool indexed = false;                           // stored with a palette
  std::vector<std::uint8_t> pixels;               // raw palette indices, row by row
  std::vector<std::array<std::uint8_t, 3>> plte;  // as stored

  std::uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

using Rgb = std::array<int, 3>;

std::string AssetPath(const std::string& name);

// Fails the calling test (and returns an empty image) when the file cannot be read.
IndexedPng ReadIndexedPng(const std::string& name);

// All numbers of palette.txt in order, comments after ';' skipped, and its number of lines.
std::vector<int> ReadPaletteNumbers(int* lineCount = nullptr);

// The palette text as 256 entries (empty when it does not hold 768 numbers).
std::vector<Rgb> ReadPalette();

}  // namespace bounce_assets

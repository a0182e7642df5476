// An 8-bit indexed image held in memory while the assets are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bounce_art {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one palette index per pixel

  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  void Set(int x, int y, std::uint8_t colour) {
    if (Inside(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }
  int CountNonZero() const {
    int count = 0;
    for (const auto p : pixels) count += p != 0 ? 1 : 0;
    return count;
  }
};

// Palette entries as the DAC holds them: three 6-bit components each.
struct Rgb6 {
  int r = 0;
  int g = 0;
  int b = 0;
};
using Palette = std::vector<Rgb6>;  // 256 entries

}  // namespace bounce_art

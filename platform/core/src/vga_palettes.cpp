// The colours a mode set loads into the DAC.
#include "platform/core/display.h"

namespace pc {
namespace {

// The 16 colours of the text mode in 6-bit DAC units: each of red, green and blue is
// 42 for the colour's own bit plus 21 for the intensity bit; colour 6 is brown.
constexpr Colour StandardColours[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr uint8_t GreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// One turn of the default palette's colour wheel: blue, magenta, red, yellow, green, cyan and
// back, in 24 steps over five levels between a low and a high value.
void ColourWheel(Palette& palette, int first, const uint8_t (&levels)[5]) {
  // For each of the 24 steps, the level index (0..4) of red, green and blue.
  constexpr uint8_t Steps[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int i = 0; i < 24; ++i) {
    palette[first + i] = {levels[Steps[i][0]], levels[Steps[i][1]], levels[Steps[i][2]]};
  }
}

}  // namespace

Palette DefaultGraphicsPalette() {
  Palette palette;
  for (int i = 0; i < 16; ++i) palette[i] = StandardColours[i];
  for (int i = 0; i < 16; ++i) palette[16 + i] = {GreyRamp[i], GreyRamp[i], GreyRamp[i]};
  // Three brightnesses, each at three saturations; entries 248..255 stay black.
  constexpr uint8_t Wheels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (int w = 0; w < 9; ++w) ColourWheel(palette, 32 + 24 * w, Wheels[w]);
  return palette;
}

Palette DefaultTextPalette() {
  Palette palette;
  for (int i = 0; i < 64; ++i) {
    auto level = [i](int primaryBit, int secondaryBit) {
      return static_cast<uint8_t>(((i >> primaryBit) & 1) * 42 + ((i >> secondaryBit) & 1) * 21);
    };
    palette[i] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return palette;
}

}  // namespace pc

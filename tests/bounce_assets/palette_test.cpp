// The palette text: 256 entries of 6-bit components in the ramps the logos are shaded with,
// and the same palette as the PLTE of every image, so the images preview in their colours.
#include <gtest/gtest.h>

#include "indexed_png.h"

namespace bounce_assets {
namespace {

struct RampCase {
  int first = 0;
  int last = 0;
  Rgb first_colour;
  Rgb last_colour;
};

// Together the ramps cover entries 16 to 255 without a gap. From 232 to 254 each ramp starts on
// the very entry where the one before ends, and 254 has the colour of 232 again, which closes the
// circle.
const RampCase kRamps[] = {
    {16, 31, {59, 59, 59}, {8, 8, 8}},      {32, 47, {31, 0, 47}, {0, 0, 0}},
    {48, 55, {63, 63, 63}, {31, 0, 47}},    {56, 64, {63, 63, 63}, {63, 55, 18}},
    {65, 79, {59, 49, 15}, {11, 0, 0}},     {80, 80, {43, 30, 63}, {43, 30, 63}},
    {81, 87, {49, 63, 16}, {24, 39, 0}},    {88, 95, {54, 63, 54}, {0, 63, 0}},
    {96, 111, {0, 63, 0}, {1, 16, 0}},      {112, 119, {54, 63, 63}, {0, 63, 63}},
    {120, 127, {0, 57, 57}, {0, 16, 16}},   {128, 135, {23, 47, 63}, {0, 23, 39}},
    {136, 143, {54, 54, 63}, {0, 1, 63}},   {144, 159, {0, 0, 63}, {0, 0, 16}},
    {160, 167, {60, 54, 63}, {42, 0, 63}},  {168, 175, {38, 0, 57}, {10, 0, 16}},
    {176, 183, {63, 54, 63}, {63, 0, 63}},  {184, 191, {56, 0, 57}, {16, 0, 16}},
    {192, 202, {63, 58, 55}, {63, 39, 24}}, {203, 223, {60, 37, 23}, {10, 8, 3}},
    {224, 231, {0, 0, 0}, {0, 0, 0}},       {232, 236, {49, 10, 10}, {49, 49, 10}},
    {236, 240, {49, 49, 10}, {10, 49, 12}}, {240, 244, {10, 49, 12}, {10, 42, 49}},
    {244, 247, {10, 42, 49}, {11, 10, 49}}, {247, 251, {11, 10, 49}, {49, 10, 43}},
    {251, 254, {49, 10, 43}, {49, 10, 10}}, {255, 255, {63, 63, 63}, {63, 63, 63}},
};

// Entries 8 to 15 are entries 0 to 7 with 21 added to each component, except for 14: entry 6 has
// its green at 21, yet 14 has 63.
const Rgb kTextColours[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                              {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                              {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                              {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

TEST(BouncePalette, HoldsOneEntryPerLineInSixBits) {
  int lines = 0;
  const std::vector<int> numbers = ReadPaletteNumbers(&lines);
  // Each line counts, also one that is blank or holds only a comment, so the text has no room for
  // a heading.
  EXPECT_EQ(lines, 256);
  ASSERT_EQ(numbers.size(), 768u);
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_GE(numbers[i], 0) << "component " << i;
    EXPECT_LE(numbers[i], 63) << "component " << i;
  }
}

TEST(BouncePalette, StartsWithTheTextColours) {
  const std::vector<Rgb> palette = ReadPalette();
  // ReadPalette gives an empty vector unless it found 768 numbers, so this must stop the test
  // before an entry is read.
  ASSERT_EQ(palette.size(), 256u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[i], kTextColours[i]) << "entry " << i;
}

TEST(BouncePalette, RampsRunFromTheirFirstToTheirLastColourInSmallSteps) {
  const std::vector<Rgb> palette = ReadPalette();
  ASSERT_EQ(palette.size(), 256u);
  for (const RampCase& ramp : kRamps) {
    SCOPED_TRACE("ramp " + std::to_string(ramp.first) + "-" + std::to_string(ramp.last));
    EXPECT_EQ(palette[ramp.first], ramp.first_colour);
    EXPECT_EQ(palette[ramp.last], ramp.last_colour);
    // Starts at the second entry, so the jump between separate ramps is not measured (blue rises
    // by 39 from 31 to 32). For a one-entry ramp such as 80 the loop does not run and only the
    // colour is checked.
    for (int i = ramp.first + 1; i <= ramp.last; ++i) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_LE(std::abs(palette[i][c] - palette[i - 1][c]), 12) << "entry " << i;
      }
    }
  }
}

TEST(BouncePalette, IsThePlteOfEveryImage) {
  const std::vector<Rgb> palette = ReadPalette();
  ASSERT_EQ(palette.size(), 256u);
  for (const char* name : {"picture.png", "logo_a.png", "logo_b.png"}) {
    SCOPED_TRACE(name);
    const IndexedPng image = ReadIndexedPng(name);
    EXPECT_EQ(image.bit_depth, 8);
    EXPECT_TRUE(image.indexed);
    ASSERT_EQ(image.plte.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
      for (size_t c = 0; c < 3; ++c) {
        const int v = palette[i][c];
        // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that the full range
        // is reached: 63 becomes 252 | 3 = 255, 42 becomes 168 | 2 = 170, and 0 stays 0.
        EXPECT_EQ(image.plte[i][c], (v << 2) | (v >> 4)) << "entry " << i;
      }
    }
  }
}

}  // namespace
}  // namespace bounce_assets

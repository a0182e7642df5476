// The shapes that the programs and the text screen rely on: every printable glyph has ink,
// the letters share one baseline, box-drawing lines meet their neighbours at the cell edges,
// and the blocks and shades are exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/services.h"

extern const unsigned char textFont8x16Glyphs[256 * 16];

namespace {

constexpr int TextHeight = 16;

const uint8_t* TextGlyph(int code) {
  return textFont8x16Glyphs + code * TextHeight;
}

bool RowsBlank(const uint8_t* rows, int first, int last) {
  for (int row = first; row <= last; ++row)
    if (rows[row] != 0) return false;
  return true;
}

// The rows of a glyph in which column `column` is set, as a bit mask (bit r = row r).
uint32_t ColumnMask(const uint8_t* rows, int height, int column) {
  uint32_t mask = 0;
  for (int row = 0; row < height; ++row)
    if ((rows[row] & (0x80u >> column)) != 0) mask |= 1u << row;
  return mask;
}

TEST(Fonts, EveryGlyphHasInkButTheBlanks) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == ' ' || code == 255;
    EXPECT_EQ(RowsBlank(TextGlyph(code), 0, TextHeight - 1), blank) << "text glyph " << code;
    if (code < 128) {
      EXPECT_EQ(RowsBlank(RomFont8x8(static_cast<uint8_t>(code)), 0, 7), blank)
          << "ROM glyph " << code;
    }
  }
}

TEST(Fonts, RomFontHoldsOnlyTheLowerHalf) {
  for (const int code : {128, 176, 200, 219, 255})
    EXPECT_TRUE(RowsBlank(RomFont8x8(static_cast<uint8_t>(code)), 0, 7)) << code;
}

// Capitals stand on rows 0..6 of the ROM font and 2..11 of the text font; small letters
// start at the x-height (row 2, row 5); only g, j, p, q and y go below the baseline.
TEST(Fonts, LettersShareOneBaselineAndDescendersGoBelowIt) {
  const std::string descending = "gjpqy";
  for (int code = 'A'; code <= 'z'; ++code) {
    if (code > 'Z' && code < 'a') continue;
    const uint8_t* rom = RomFont8x8(static_cast<uint8_t>(code));
    const uint8_t* text = TextGlyph(code);
    const bool capital = code <= 'Z';
    const bool descender = descending.find(static_cast<char>(code)) != std::string::npos;
    SCOPED_TRACE(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(rom[7] != 0, descender);
    EXPECT_EQ(!RowsBlank(text, 12, 14), descender || code == 'Q');  // Q's tail hangs below
    EXPECT_TRUE(RowsBlank(text, 15, 15));
    EXPECT_TRUE(RowsBlank(text, 0, 1));
    if (!descender) {
      EXPECT_NE(rom[6], 0);
      EXPECT_NE(text[11], 0);
    }
    if (capital) {
      EXPECT_NE(rom[0], 0);
      EXPECT_NE(text[2], 0);
    }
  }
  for (const char small : std::string("acemnorsuvwxz")) {
    SCOPED_TRACE(std::string(1, small));
    EXPECT_TRUE(RowsBlank(RomFont8x8(static_cast<uint8_t>(small)), 0, 1));
    EXPECT_NE(RomFont8x8(static_cast<uint8_t>(small))[2], 0);
    EXPECT_TRUE(RowsBlank(TextGlyph(small), 0, 4));
    EXPECT_NE(TextGlyph(small)[5], 0);
  }
}

enum Arm { N, S, D };  // no line, single line, double line

struct BoxCase {
  int code;
  Arm up, down, left, right;
};

// Up, down, left and right arms of every box-drawing code.
constexpr BoxCase BoxCases[] = {
    {179, S, S, N, N}, {180, S, S, S, N}, {181, S, S, D, N}, {182, D, D, S, N}, {183, N, D, S, N},
    {184, N, S, D, N}, {185, D, D, D, N}, {186, D, D, N, N}, {187, N, D, D, N}, {188, D, N, D, N},
    {189, D, N, S, N}, {190, S, N, D, N}, {191, N, S, S, N}, {192, S, N, N, S}, {193, S, N, S, S},
    {194, N, S, S, S}, {195, S, S, N, S}, {196, N, N, S, S}, {197, S, S, S, S}, {198, S, S, N, D},
    {199, D, D, N, S}, {200, D, N, N, D}, {201, N, D, N, D}, {202, D, N, D, D}, {203, N, D, D, D},
    {204, D, D, N, D}, {205, N, N, D, D}, {206, D, D, D, D}, {207, S, N, D, D}, {208, D, N, S, S},
    {209, N, S, D, D}, {210, N, D, S, S}, {211, D, N, N, S}, {212, S, N, N, D}, {213, N, S, N, D},
    {214, N, D, N, S}, {215, D, D, S, S}, {216, S, S, D, D}, {217, S, N, S, N}, {218, N, S, N, S},
};

// Where a line crosses the cell's edge: a vertical line's columns in the top and bottom
// rows, a horizontal line's rows (bit r = row r) in the leftmost and rightmost columns.
constexpr uint8_t VerticalAt[] = {0x00, 0x18, 0x66};  // none, columns 3-4, columns 1-2 and 5-6
constexpr uint32_t HorizontalAt[] = {0, 1u << 7, (1u << 6) | (1u << 8)};  // none, 7, 6 and 8

TEST(Fonts, BoxDrawingLinesMeetTheirNeighboursAtTheEdges) {
  for (const auto& box : BoxCases) {
    const uint8_t* glyph = TextGlyph(box.code);
    SCOPED_TRACE(box.code);
    EXPECT_EQ(glyph[0], VerticalAt[box.up]);
    EXPECT_EQ(glyph[TextHeight - 1], VerticalAt[box.down]);
    EXPECT_EQ(ColumnMask(glyph, TextHeight, 0), HorizontalAt[box.left]);
    EXPECT_EQ(ColumnMask(glyph, TextHeight, 7), HorizontalAt[box.right]);
  }
}

struct ExactCase {
  int code;
  uint8_t top;     // rows 0..7
  uint8_t bottom;  // rows 8..15
};

TEST(Fonts, StraightLinesAndBlocksAreExact) {
  constexpr ExactCase Cases[] = {
      {179, 0x18, 0x18}, {186, 0x66, 0x66},  // │ ║
      {219, 0xFF, 0xFF}, {220, 0x00, 0xFF}, {221, 0xF0, 0xF0},
      {222, 0x0F, 0x0F}, {223, 0xFF, 0x00},  // █ ▄ ▌ ▐ ▀
  };
  for (const auto& exact : Cases) {
    for (int row = 0; row < TextHeight; ++row)
      EXPECT_EQ(TextGlyph(exact.code)[row], row < 8 ? exact.top : exact.bottom)
          << "code " << exact.code << " row " << row;
  }
  for (int row = 0; row < TextHeight; ++row) {
    EXPECT_EQ(TextGlyph(196)[row], row == 7 ? 0xFF : 0x00) << "─ row " << row;
    EXPECT_EQ(TextGlyph(205)[row], row == 6 || row == 8 ? 0xFF : 0x00) << "═ row " << row;
  }
}

TEST(Fonts, ShadesCoverAQuarterAHalfAndThreeQuarters) {
  for (const int code : {176, 177, 178}) {
    int set = 0;
    for (int row = 0; row < TextHeight; ++row)
      for (uint8_t bits = TextGlyph(code)[row]; bits != 0; bits &= bits - 1) ++set;
    EXPECT_EQ(set, (code - 175) * 32) << code;
  }
}

}  // namespace

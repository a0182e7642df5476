// Reads and writes the editable glyph files of the two fonts: comment lines starting with
// ';', then for each glyph "glyph CODE" and one row of '#' (set) and '.' (clear) per pixel
// row. Rows are kept as bytes, bit 7 the leftmost pixel, as the machine holds them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fonttools {

struct GlyphFileError {
  std::string message;
};

struct GlyphFont {
  int width = 8;
  int height = 8;
  std::vector<std::string> header;             // the comment lines before the first glyph
  std::map<int, std::vector<uint8_t>> glyphs;  // code -> `height` row bytes
};

// Throws GlyphFileError naming the file and line on any malformed input.
GlyphFont ReadGlyphFont(const std::string& path, int width, int height, int count);

// Writes the header, then every glyph in code order, each after a comment that names it
// ("; 65 0x41 'A'"), so that a person can find a glyph by code or by look.
void WriteGlyphFont(const std::string& path, const GlyphFont& font);

// The glyph's pixel at (row, column).
inline bool PixelSet(const std::vector<uint8_t>& rows, int row, int column) {
  return (rows[static_cast<size_t>(row)] & (0x80u >> column)) != 0;
}

}  // namespace fonttools

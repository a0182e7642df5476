/*
 * Turns glyph text into row bytes and back. Reading checks each glyph strictly and stops at the
 * first error by throwing, so a caller never gets a half-read font. Only the header comments are
 * kept; those that name glyphs are dropped on reading and made afresh from the code on writing.
 */
#include "glyph_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/cp437.h"

namespace fonttools {
namespace {

// Codes 0, 32 and 255 are called blank, as a quoted character would show nothing.
std::string CommentFor(int code) {
  char number[32];
  std::snprintf(number, sizeof number, "; %d 0x%02X", code, code);
  std::string comment = number;
  const char32_t shown = pc::Cp437ToUnicode(static_cast<uint8_t>(code));
  if (code == 0 || code == 32 || code == 255) return comment + " blank";
  comment += " '";
  pc::AppendUtf8(comment, shown);
  return comment + "'";
}

}  // namespace

GlyphFont ReadGlyphFont(const std::string& path, int width, int height, int count) {
  std::ifstream in(path);
  if (!in) throw GlyphFileError{"cannot read " + path};
  GlyphFont font;
  font.width = width;
  font.height = height;
  std::string line;
  int lineNumber = 0;
  bool inHeader = true;
  // Always throws, so the code after a call to it can rely on the check having passed.
  auto fail = [&](const std::string& what) {
    throw GlyphFileError{path + ":" + std::to_string(lineNumber) + ": " + what};
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) {
      // A blank line ends the header, which keeps the first glyph's own comment out of it.
      inHeader = false;
      continue;
    }
    if (line[0] == ';') {
      if (inHeader) font.header.push_back(line);
      continue;
    }
    inHeader = false;
    std::istringstream words(line);
    std::string word;
    int code = -1;
    if (!(words >> word >> code) || word != "glyph" || code < 0) fail("expected \"glyph CODE\"");
    if (code >= count) fail("code " + std::to_string(code) + " out of range");
    if (font.glyphs.count(code) != 0) fail("glyph " + std::to_string(code) + " twice");
    std::vector<uint8_t> rows(static_cast<size_t>(height), 0);
    for (auto& row : rows) {
      if (!std::getline(in, line)) fail("glyph ends early");
      ++lineNumber;
      if (static_cast<int>(line.size()) != width)
        fail("row is not " + std::to_string(width) + " wide");
      for (int column = 0; column < width; ++column) {
        const char pixel = line[static_cast<size_t>(column)];
        if (pixel == '#') {
          // Column 0 goes to bit 7, so ".##....." becomes 0x60. A row is one byte, which limits
          // the width to 8.
          row = static_cast<uint8_t>(row | (0x80u >> column));
        } else if (pixel != '.') {
          fail("rows hold only '#' and '.'");
        }
      }
    }
    font.glyphs[code] = rows;
  }
  return font;
}

// Every glyph needs at least font.height row bytes, as PixelSet does not check its index.
void WriteGlyphFont(const std::string& path, const GlyphFont& font) {
  std::ostringstream text;
  for (const auto& line : font.header) text << line << '\n';
  for (const auto& [code, rows] : font.glyphs) {
    // The leading line break also closes the header for the next read, even when the header is
    // empty.
    text << '\n' << CommentFor(code) << '\n' << "glyph " << code << '\n';
    for (int row = 0; row < font.height; ++row) {
      for (int column = 0; column < font.width; ++column)
        text << (PixelSet(rows, row, column) ? '#' : '.');
      text << '\n';
    }
  }
  std::ofstream out(path);
  out << text.str();
  if (!out) throw GlyphFileError{"cannot write " + path};
}

}  // namespace fonttools

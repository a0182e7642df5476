// Draws a glyph file as a PNG picture for a person to check the shapes: a sheet of all its
// glyphs, 16 to a row in code order, or the given lines of text set in the font.
//
//   font_sheet IN OUT.png --height H [--count N] [--first F] [--scale S] [--ninth] [--dots D]
//              [TEXT...]
//
// The sheet shows the codes F..N-1 (F a multiple of 16; default 0..255).
// --ninth adds the text mode's ninth column (a copy of column 7 for codes 0xC0..0xDF).
// --dots D draws each set pixel as one dot D pixels from the next, as the dot scroller does.
// Exit codes: 1 bad input, 2 bad usage.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "glyph_file.h"
#include "platform/core/cp437.h"
#include "platform/png/png_codec.h"

namespace {

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  void Fill(int x, int y, int w, int h, std::uint8_t value) {
    for (int row = y; row < y + h; ++row)
      for (int column = x; column < x + w; ++column)
        pixels[static_cast<size_t>(row * width + column)] = value;
  }
};

struct Layout {
  int cellWidth = 8;  // glyph columns per cell, 9 with --ninth
  int pitch = 1;      // canvas pixels per glyph pixel
  bool dots = false;
};

constexpr std::uint8_t Ink = 255;
constexpr std::uint8_t Grid = 70;

void DrawGlyph(Canvas& canvas, const fonttools::GlyphFont& font, int code, int x, int y,
               const Layout& layout) {
  const auto found = font.glyphs.find(code);
  if (found == font.glyphs.end()) return;
  const bool lineDrawing = code >= 0xC0 && code <= 0xDF;
  for (int row = 0; row < font.height; ++row) {
    for (int column = 0; column < layout.cellWidth; ++column) {
      const int source = column < font.width ? column : font.width - 1;
      if (column >= font.width && !lineDrawing) continue;
      if (!fonttools::PixelSet(found->second, row, source)) continue;
      const int size = layout.dots ? 1 : layout.pitch;
      canvas.Fill(x + column * layout.pitch, y + row * layout.pitch, size, size, Ink);
    }
  }
}

[[noreturn]] void Usage(const std::string& what) {
  std::fprintf(stderr, "font_sheet: %s\n", what.c_str());
  std::fprintf(stderr,
               "usage: font_sheet IN OUT.png --height H [--count N] [--first F] [--scale S] "
               "[--ninth] [--dots D] [TEXT...]\n");
  std::exit(2);
}

int Number(const char* text, int least = 1) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < least || value > 4096) Usage(std::string("bad number ") + text);
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Usage("needs IN and OUT");
  int height = 0;
  int count = 256;
  int first = 0;
  int scale = 3;
  Layout layout;
  std::vector<std::string> lines;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--ninth") {
      layout.cellWidth = 9;
    } else if (arg == "--height" && hasValue) {
      height = Number(argv[++i]);
    } else if (arg == "--count" && hasValue) {
      count = Number(argv[++i]);
    } else if (arg == "--first" && hasValue) {
      first = Number(argv[++i], 0);
    } else if (arg == "--scale" && hasValue) {
      scale = Number(argv[++i]);
    } else if (arg == "--dots" && hasValue) {
      layout.pitch = Number(argv[++i]);
      layout.dots = true;
    } else if (arg.rfind("--", 0) == 0) {
      Usage("bad option " + arg);
    } else {
      lines.push_back(arg);
    }
  }
  if (height == 0) Usage("--height is needed");
  if (first % 16 != 0 || first >= count) Usage("--first is a multiple of 16 below --count");

  fonttools::GlyphFont font;
  try {
    font = fonttools::ReadGlyphFont(argv[1], 8, height, 256);
  } catch (const fonttools::GlyphFileError& error) {
    std::fprintf(stderr, "font_sheet: %s\n", error.message.c_str());
    return 1;
  }

  std::vector<std::string> text;  // each line in code page 437
  for (const auto& line : lines) {
    std::string converted;
    size_t badAt = 0;
    if (!pc::Utf8ToCp437(line, converted, badAt)) Usage("text has no code page 437 form: " + line);
    text.push_back(converted);
  }
  const int cellW = layout.cellWidth * layout.pitch;
  const int cellH = height * layout.pitch;
  const int gap = text.empty() ? 1 : 0;  // grid lines between the cells of a sheet
  int columns = 16;
  int rows = (count - first + 15) / 16;
  if (!text.empty()) {
    columns = 1;
    for (const auto& line : text) columns = std::max(columns, static_cast<int>(line.size()));
    rows = static_cast<int>(text.size());
  }
  Canvas canvas;
  canvas.width = columns * (cellW + gap) + gap;
  canvas.height = rows * (cellH + gap) + gap;
  canvas.pixels.assign(static_cast<size_t>(canvas.width * canvas.height), text.empty() ? Grid : 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int x = gap + column * (cellW + gap);
      const int y = gap + row * (cellH + gap);
      int code = first + row * 16 + column;
      if (!text.empty()) {
        const auto& line = text[static_cast<size_t>(row)];
        code = column < static_cast<int>(line.size())
                   ? static_cast<unsigned char>(line[static_cast<size_t>(column)])
                   : 32;
      }
      if (code >= count) continue;
      canvas.Fill(x, y, cellW, cellH, 0);
      DrawGlyph(canvas, font, code, x, y, layout);
    }
  }

  Canvas scaled;
  scaled.width = canvas.width * scale;
  scaled.height = canvas.height * scale;
  scaled.pixels.resize(static_cast<size_t>(scaled.width * scaled.height));
  for (int y = 0; y < scaled.height; ++y)
    for (int x = 0; x < scaled.width; ++x)
      scaled.pixels[static_cast<size_t>(y * scaled.width + x)] =
          canvas.pixels[static_cast<size_t>((y / scale) * canvas.width + x / scale)];

  // As libpng's simplified writer made it: an sRGB chunk, its default compression.
  std::string error;
  if (!png_codec::WriteFile(
          argv[2],
          {scaled.width, scaled.height, png_codec::PixelFormat::Grey, scaled.pixels.data(), {}},
          {-1, std::nullopt, true}, error)) {
    std::fprintf(stderr, "font_sheet: cannot write %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}

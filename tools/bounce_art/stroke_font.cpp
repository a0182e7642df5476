// Glyphs are written as "x,y x,y | x,y ...": polylines separated by '|', a single point being a
// dot. x runs 0..width units left to right, y 0..6 top to bottom. Corners are cut at 45
// degrees, which reads as round at these sizes.
#include "stroke_font.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bounce_art {
namespace {

// Widths and points are in grid units, so one entry serves every size. The struct does not own the
// stroke text, which must outlive it.
struct Glyph {
  double width_units = 4;
  const char* strokes = "";
};

// Built on the first call and kept until the program ends, so references from Find stay valid.
// Letters are held as capitals only; a lower-case one is not found.
const std::map<char, Glyph>& Glyphs() {
  static const std::map<char, Glyph> glyphs = {
      {' ', {1.5, ""}},
      {'A', {4, "0,6 0,1 1,0 3,0 4,1 4,6 | 0,3 4,3"}},
      {'B', {4, "0,0 3,0 4,1 4,2 3,3 0,3 | 3,3 4,4 4,5 3,6 0,6 0,0"}},
      {'C', {4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"}},
      {'D', {4, "0,0 3,0 4,1 4,5 3,6 0,6 0,0"}},
      {'E', {4, "4,0 0,0 0,6 4,6 | 0,3 3,3"}},
      {'F', {4, "4,0 0,0 0,6 | 0,3 3,3"}},
      {'G', {4, "4,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"}},
      {'H', {4, "0,0 0,6 | 4,0 4,6 | 0,3 4,3"}},
      {'I', {0, "0,0 0,6"}},
      {'J', {4, "4,0 4,5 3,6 1,6 0,5"}},
      {'K', {4, "0,0 0,6 | 0,3 1,3 4,0 | 1,3 4,6"}},
      {'L', {4, "0,0 0,6 4,6"}},
      {'M', {5, "0,6 0,0 2.5,2.5 5,0 5,6"}},
      {'N', {4, "0,6 0,0 4,6 4,0"}},
      {'O', {4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"}},
      {'P', {4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3"}},
      {'Q', {4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 2,4 4,6"}},
      {'R', {4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3 | 3,3 4,4 4,6"}},
      {'S', {4, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"}},
      {'T', {4, "0,0 4,0 | 2,0 2,6"}},
      {'U', {4, "0,0 0,5 1,6 3,6 4,5 4,0"}},
      {'V', {4, "0,0 0,4 2,6 4,4 4,0"}},
      {'W', {5, "0,0 0,6 2.5,3.5 5,6 5,0"}},
      {'X', {4, "0,0 0,1 4,5 4,6 | 4,0 4,1 0,5 0,6"}},
      {'Y', {4, "0,0 0,2 2,4 4,2 4,0 | 2,4 2,6"}},
      {'Z', {4, "0,0 4,0 4,1 0,5 0,6 4,6"}},
      {'0', {4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 3,2 1,4"}},
      {'1', {2, "0,1 1,0 1,6 | 0,6 2,6"}},
      {'2', {4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6"}},
      {'3', {4, "0,1 1,0 3,0 4,1 4,2 3,3 1,3 | 3,3 4,4 4,5 3,6 1,6 0,5"}},
      {'4', {4, "3,6 3,0 0,4 4,4"}},
      {'5', {4, "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5"}},
      {'6', {4, "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"}},
      {'7', {4, "0,0 4,0 4,1 2,3 2,6"}},
      {'8', {4, "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"}},
      {'9', {4, "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5"}},
      {':', {0, "0,1.5 | 0,4.5"}},
      {'.', {0, "0,6"}},
      {'-', {3, "0,3 3,3"}},
      {'+', {4, "0,3 4,3 | 2,1 2,5"}},
      {'#', {4, "1,1 1,5 | 3,1 3,5 | 0,2 4,2 | 0,4 4,4"}},
      {'/', {3, "0,6 3,0"}},
  };
  return glyphs;
}

// A pen position in whole pixels, measured from the glyph's left edge and top row.
struct Point {
  int x = 0;
  int y = 0;
};

const Glyph& Find(char c) {
  const auto found = Glyphs().find(c);
  if (found == Glyphs().end()) throw std::runtime_error(std::string("no glyph for '") + c + "'");
  return found->second;
}

// The pen hangs to the right of its grid point, so its width is added once: 4 units at 1.5 px with
// a 2 px pen give 6 + 2 = 8 columns, and 'I' with 0 units still takes 2.
int GlyphWidth(const Glyph& glyph, const FontStyle& style) {
  return static_cast<int>(std::lround(glyph.width_units * style.unit_width_px)) +
         style.pen_width_px;
}

// Parses the strokes and maps their grid points to the pen's top left pixel.
std::vector<std::vector<Point>> Polylines(const Glyph& glyph, const FontStyle& style) {
  // The pen's height is taken off first so that y = 6 ends on the last row: with height 10 and pen
  // 2 a unit is 8 / 6, y = 6 maps to row 8, and the pen covers rows 8 and 9.
  const double unitHeight = (style.height_px - style.pen_height_px) / 6.0;
  // Starts with one empty polyline so that back() is valid before any '|'; for a space it stays
  // empty and draws nothing.
  std::vector<std::vector<Point>> lines(1);
  std::istringstream words(glyph.strokes);
  std::string word;
  while (words >> word) {
    // Words are split at white space, so the bar needs a space on both sides.
    if (word == "|") {
      lines.emplace_back();
      continue;
    }
    const size_t comma = word.find(',');
    const double gx = std::atof(word.substr(0, comma).c_str());
    const double gy = std::atof(word.substr(comma + 1).c_str());
    lines.back().push_back({static_cast<int>(std::lround(gx * style.unit_width_px)),
                            static_cast<int>(std::lround(gy * unitHeight))});
  }
  return lines;
}

void Stamp(Point p, const FontStyle& style, int originX, const PlotFn& plot) {
  for (int dy = 0; dy < style.pen_height_px; ++dy) {
    for (int dx = 0; dx < style.pen_width_px; ++dx) plot(originX + p.x + dx, p.y + dy);
  }
}

// Bresenham's line, the pen stamped at every step.
void Line(Point a, Point b, const FontStyle& style, int originX, const PlotFn& plot) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  // dy is kept negative, so one error term serves both axes. From (0,0) to (3,1) it starts at 3 -
  // 1 = 2 and the pen visits (0,0), (1,0), (2,1), (3,1).
  int error = dx + dy;
  while (true) {
    Stamp(a, style, originX, plot);
    // Tested after the stamp, so the end point is drawn and a line from a point to itself leaves
    // one dot.
    if (a.x == b.x && a.y == b.y) return;
    // Taken once before both tests, so that a step in x does not sway the one in y and both can
    // happen together as a diagonal step.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      a.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      a.y += sy;
    }
  }
}

void DrawGlyph(const Glyph& glyph, const FontStyle& style, int originX, const PlotFn& plot) {
  for (const auto& line : Polylines(glyph, style)) {
    for (size_t i = 0; i < line.size(); ++i) {
      // The last point is joined to itself, which is what draws a polyline of a single point.
      // Pixels can be plotted more than once, so `plot` has to accept repeats.
      Line(line[i], line[i + 1 < line.size() ? i + 1 : i], style, originX, plot);
    }
  }
}

}  // namespace

int TextWidth(const std::string& text, const FontStyle& style) {
  int width = 0;
  for (const char c : text) width += GlyphWidth(Find(c), style) + style.spacing_px;
  // The loop adds a gap after every letter, and the last one is taken off: "HI" in the default
  // style is 8 + 2 + 2 + 2 - 2 = 12.
  return text.empty() ? 0 : width - style.spacing_px;
}

// Advances by the same amounts as TextWidth, so the two must change together. An unknown character
// throws only when it is reached, after the letters before it have been plotted.
void DrawText(const std::string& text, const FontStyle& style, const PlotFn& plot) {
  int x = 0;
  for (const char c : text) {
    const Glyph& glyph = Find(c);
    DrawGlyph(glyph, style, x, plot);
    x += GlyphWidth(glyph, style) + style.spacing_px;
  }
}

// The width of 0 is a filler, since DrawGlyph does not read it.
void DrawStrokes(const std::string& strokes, const FontStyle& style, const PlotFn& plot) {
  DrawGlyph({0, strokes.c_str()}, style, 0, plot);
}

}  // namespace bounce_art

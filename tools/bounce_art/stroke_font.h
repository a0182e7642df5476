// A stroke font: every glyph is a few polylines on a grid 6 units high, drawn with a
// rectangular pen after the grid has been mapped to whole pixels. One set of glyphs thus
// gives crisp pixel letters of any height and weight.
#pragma once

#include <functional>
#include <string>

namespace bounce_art {

struct FontStyle {
  int height_px = 10;    // the letters fill exactly this many rows
  int pen_width_px = 2;  // pen size: the thickness of vertical and horizontal strokes
  int pen_height_px = 2;
  double unit_width_px = 1.5;  // pixels per horizontal grid unit (a normal letter is 4 units)
  int spacing_px = 2;          // blank columns between letters
};

// Called for each pixel of the text, relative to its top left corner.
using PlotFn = std::function<void(int x, int y)>;

// Width in pixels of `text` in `style`; throws std::runtime_error on a character the font
// lacks.
int TextWidth(const std::string& text, const FontStyle& style);

// Draws `text` with its top left corner at (0, 0) through `plot`.
void DrawText(const std::string& text, const FontStyle& style, const PlotFn& plot);

// Draws one shape written like a glyph ("x,y x,y | x,y"), for letters of a logo that the font
// does not hold.
void DrawStrokes(const std::string& strokes, const FontStyle& style, const PlotFn& plot);

}  // namespace bounce_art

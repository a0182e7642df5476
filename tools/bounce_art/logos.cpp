// The two logos, 67x56 each, colour 0 transparent. Both are drawn in layers, back to front:
// the purple upright (a numeral one for the first board, a double upright, a numeral two,
// for the second), shaded as a slab lit from the top left; the board name in gold with a dark
// brown rim and drop shadow, its middle letters raised over the upright; a sparkle with a
// short trail at the top left of the upright. The lettering is the same in both logos except
// where the first one's stem catches the raised letters' longer shadow (25 pixels on rows
// 35-36); the second logo has a gap there. The corner cuts are chosen so that each logo has
// its exact opaque count and count of odd-length runs, which the program's store code follows.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art.h"
#include "stroke_font.h"

namespace bounce_art {
namespace {

constexpr int kWidth = 67;
constexpr int kHeight = 56;
constexpr int kLogoAOpaque = 1754;
constexpr int kLogoBOpaque = 2459;
// Runs of odd length: the program writes each run two pixels to a word and one more byte for
// an odd run, 850 words and 54 bytes for the first logo, 1,206 and 47 for the second.
constexpr int kLogoAOddRuns = 54;
constexpr int kLogoBOddRuns = 47;

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;  // inclusive
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A shape as a set of rectangles with cut corners; a pixel belongs to it when it lies in one.
// A large cut makes the wedge of a numeral one's flag.
struct Slab {
  Box box;
  int cut_top_left = 0;  // sizes of the 45-degree cuts at the corners
  int cut_top_right = 0;
  int cut_bottom_left = 0;
  int cut_bottom_right = 0;
};

bool InSlab(const Slab& slab, int x, int y) {
  if (!slab.box.Contains(x, y)) return false;
  const int left = x - slab.box.left;
  const int right = slab.box.right - x;
  const int top = y - slab.box.top;
  const int bottom = slab.box.bottom - y;
  return left + top >= slab.cut_top_left && right + top >= slab.cut_top_right &&
         left + bottom >= slab.cut_bottom_left && right + bottom >= slab.cut_bottom_right;
}

using Shape = std::vector<Slab>;

bool InShape(const Shape& shape, int x, int y) {
  return std::any_of(shape.begin(), shape.end(), [&](const Slab& s) { return InSlab(s, x, y); });
}

// How many pixels of the shape lie beyond (x, y) in direction (dx, dy) before its edge.
int Depth(const Shape& shape, int x, int y, int dx, int dy) {
  int depth = 0;
  while (InShape(shape, x + dx * (depth + 1), y + dy * (depth + 1))) ++depth;
  return depth;
}

// Purple slab lit from the top left: pale edges at the top and left, dark edges at the bottom
// and right, and a body that darkens from the top left corner of the box to the bottom right.
void DrawUpright(Image& logo, const Shape& shape, const Box& frame) {
  const int span = (frame.right - frame.left) + (frame.bottom - frame.top);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!InShape(shape, x, y)) continue;
      const int up = Depth(shape, x, y, 0, -1);
      const int left = Depth(shape, x, y, -1, 0);
      const int right = Depth(shape, x, y, 1, 0);
      const int down = Depth(shape, x, y, 0, 1);
      const int body = std::min(32 + 12 * ((x - frame.left) + (y - frame.top)) / span, 43);
      std::uint8_t colour = static_cast<std::uint8_t>(body);
      if (down == 0) {
        colour = 46;
      } else if (right == 0) {
        colour = 44;
      } else if (up == 0 && left <= 2) {
        colour = 161;  // glint where the light meets the corner
      } else if (up == 0) {
        colour = 170;
      } else if (left == 0) {
        colour = 171;
      } else if (down == 1) {
        colour = 45;
      } else if (right == 1) {
        colour = 174;
      } else if (down == 2) {
        colour = 173;
      } else if (up == 1 || left == 1) {
        colour = 32;
      }
      logo.Set(x, y, colour);
    }
  }
}

// The board name across the upright. Letters 2 and 3 stand higher than 1 and 4, so that their
// shadow ends above the lettering's lower rows where they cross the stem.
struct Letter {
  const char* strokes = "";  // as the stroke font writes them, 4 units to a normal letter
  int left = 0;
  int top = 0;
  double unit_px = 2.75;
  int height = 13;
};
// Z and T are swash letters: Z's foot and T's bar run on under the raised O and L.
constexpr Letter kLetters[] = {
    {"0,0 4,0 4,1 0,5 0,6 5.5,6", 1, 24, 2.75, 17},
    {"0,0 6.3,0 | 4.8,0 4.8,6", 45, 24, 2.75, 17},
    {"1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0", 15, 20, 3.5, 13},
    {"0,0 0,6 4,6", 35, 20, 3.5, 13},
};
constexpr int kPen = 3;

// Gold from pale at the top of a letter to orange at its foot.
std::uint8_t Gold(int row, int height) {
  constexpr std::uint8_t kGold[] = {60, 61, 62, 64, 64, 65, 66, 67, 68, 69, 70, 71, 71};
  return kGold[row * 13 / height];
}

void Cover(Image& logo, const Image& layer) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (layer.At(x, y) != 0) logo.Set(x, y, layer.At(x, y));
    }
  }
}

// One letter with its rim and drop shadow, on an otherwise transparent layer.
Image DrawLetter(const Letter& letter) {
  Image glyphs(kWidth, kHeight);  // colour of each letter pixel, 0 outside the letter
  const FontStyle style = {letter.height, kPen, kPen, letter.unit_px, 0};
  DrawStrokes(letter.strokes, style, [&](int x, int y) {
    glyphs.Set(letter.left + x, letter.top + y, Gold(y, letter.height));
  });
  auto glyph = [&](int x, int y) { return glyphs.Inside(x, y) && glyphs.At(x, y) != 0; };
  Image layer(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (glyph(x, y)) {
        // The lower right corner of a stroke takes the darkest red, as if it turned away.
        const bool corner = !glyph(x + 1, y) && !glyph(x, y + 1) && !glyph(x + 1, y + 1);
        layer.Set(x, y, corner ? 79 : glyphs.At(x, y));
        continue;
      }
      // The rim is lighter on the sides that face the light, above and left of the letter.
      if (glyph(x, y + 1) || glyph(x + 1, y + 1)) {
        layer.Set(x, y, 215);
      } else if (glyph(x + 1, y) || glyph(x + 1, y - 1)) {
        layer.Set(x, y, 218);
      } else if (glyph(x, y - 1) || glyph(x - 1, y - 1)) {
        layer.Set(x, y, 221);
      } else if (glyph(x - 1, y) || glyph(x - 1, y + 1)) {
        layer.Set(x, y, 219);
      }
    }
  }
  // Drop shadow: one pixel down and right of letter and rim.
  Image shadow(kWidth, kHeight);
  for (int y = 1; y < kHeight; ++y) {
    for (int x = 1; x < kWidth; ++x) {
      if (layer.At(x, y) == 0 && layer.At(x - 1, y - 1) != 0) shadow.Set(x, y, 223);
    }
  }
  Cover(layer, shadow);
  return layer;
}

// The letters from back to front: each covers the ones before it, rim and all.
Image DrawLettering() {
  Image lettering(kWidth, kHeight);
  for (const Letter& letter : kLetters) Cover(lettering, DrawLetter(letter));
  return lettering;
}

// The four-pointed sparkle: white core, pale blue arms that end in dark blue, blue-violet
// diagonals with purple tips, a dim grey glow, and a white-to-purple trail
// running down to the right.
struct Sparkle {
  int centre_x = 0;
  int centre_y = 0;
  int trail_end_x = 0;  // the trail runs from the core down to the right to here
  int trail_end_y = 17;
  bool blue_tip = false;  // the right arm ends in one more, dark blue pixel
};

void DrawSparkle(Image& logo, const Sparkle& s) {
  auto put = [&](int dx, int dy, std::uint8_t colour) {
    logo.Set(s.centre_x + dx, s.centre_y + dy, colour);
  };
  // Trail first, so that the core covers its start; its lower edge is a shade darker.
  const int steps = std::max(s.trail_end_x - s.centre_x, s.trail_end_y - s.centre_y);
  constexpr std::uint8_t kTrail[] = {15, 15, 49, 50, 51, 52, 53, 54, 55};
  for (int i = 2; i <= steps; ++i) {
    const int x = s.centre_x + (s.trail_end_x - s.centre_x) * i / steps;
    const int y = s.centre_y + (s.trail_end_y - s.centre_y) * i / steps;
    const int shade = (i - 2) * 8 / (steps - 2);
    logo.Set(x, y, kTrail[shade]);
    if (i < steps) logo.Set(x, y + 1, kTrail[std::min(shade + 1, 8)]);
  }
  // Arms by distance from the core: the upper and left ones long, the lower one short.
  constexpr std::uint8_t kVertical[] = {15, 16, 136, 138, 140, 155, 158};
  constexpr std::uint8_t kHorizontal[] = {15, 16, 137, 139, 141, 9, 155};
  for (int d = 1; d <= 7; ++d) {
    put(0, -d, kVertical[d - 1]);
    put(-d, 0, kHorizontal[d - 1]);
    if (d <= 6) put(d, 0, kHorizontal[d - 1]);
    if (d <= 4) put(0, d, kVertical[d - 1]);
  }
  if (s.blue_tip) put(7, 0, 156);
  // Arms are three wide next to the core.
  for (const auto& [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) put(dx, dy, 136);
  for (const auto& [dx, dy] :
       {std::pair{1, 2}, {-1, 2}, {1, -2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}}) {
    put(dx, dy, 137);
  }
  // Diagonal rays, with purple tips.
  constexpr std::uint8_t kRayRight[] = {80, 246, 247, 33};
  constexpr std::uint8_t kRayLeft[] = {80, 248, 249, 35};
  for (int d = 2; d <= 5; ++d) {
    put(d, -d, kRayRight[d - 2]);
    put(-d, -d, kRayLeft[d - 2]);
    if (d <= 3) put(-d, d, kRayLeft[d - 2]);
  }
  // Glow between the upper arms.
  for (const auto& [dx, dy, colour] : {std::tuple{1, -3, 26},
                                       {-1, -3, 26},
                                       {1, -4, 28},
                                       {-1, -4, 29},
                                       {3, -2, 30},
                                       {-3, -2, 31},
                                       {1, -5, 31}}) {
    put(dx, dy, static_cast<std::uint8_t>(colour));
  }
  put(0, 0, 15);
}

// The small raised label in darker purple on the top bar of the second logo: letters of 5
// rows, lit from the top left, so each casts a dark edge down to the right.
const std::vector<std::string>& LabelRows() {
  static const std::vector<std::string> rows = {
      "###.#...#.###", ".#..#...#.#.#", ".#..#.#.#.#.#", ".#..#.#.#.#.#", ".#...#.#..###",
  };
  return rows;
}

void DrawLabel(Image& logo, int left, int top) {
  const auto& rows = LabelRows();
  auto letter = [&](int x, int y) {
    const int u = x - left;
    const int v = y - top;
    return v >= 0 && v < static_cast<int>(rows.size()) && u >= 0 &&
           u < static_cast<int>(rows[0].size()) &&
           rows[static_cast<size_t>(v)][static_cast<size_t>(u)] == '#';
  };
  for (int y = top - 1; y <= top + static_cast<int>(rows.size()); ++y) {
    for (int x = left - 1; x <= left + static_cast<int>(rows[0].size()); ++x) {
      if (letter(x, y)) {
        logo.Set(x, y, 175);
      } else if (letter(x - 1, y - 1) || letter(x - 1, y) || letter(x, y - 1)) {
        logo.Set(x, y, 172);
      } else if (letter(x + 1, y + 1)) {
        logo.Set(x, y, 170);
      }
    }
  }
}

int CountOddRuns(const Image& logo) {
  int odd = 0;
  for (int y = 0; y < kHeight; ++y) {
    int run = 0;
    for (int x = 0; x <= kWidth; ++x) {
      if (x < kWidth && logo.At(x, y) != 0) {
        ++run;
      } else {
        odd += run % 2;
        run = 0;
      }
    }
  }
  return odd;
}

void Check(const Image& logo, const char* name, int opaque, int oddRuns,
           const std::set<int>& colours) {
  const std::string where = std::string(name) + ": ";
  if (logo.CountNonZero() != opaque) {
    throw std::runtime_error(where + std::to_string(logo.CountNonZero()) +
                             " opaque pixels, must be " + std::to_string(opaque));
  }
  if (CountOddRuns(logo) != oddRuns) {
    throw std::runtime_error(where + std::to_string(CountOddRuns(logo)) +
                             " runs of odd length, must be " + std::to_string(oddRuns));
  }
  std::set<int> used;
  for (const auto p : logo.pixels) {
    if (p != 0) used.insert(p);
  }
  for (const int c : used) {
    if (colours.count(c) == 0) throw std::runtime_error(where + "uses colour " + std::to_string(c));
  }
  for (const int c : colours) {
    if (used.count(c) == 0)
      throw std::runtime_error(where + "never uses colour " + std::to_string(c));
  }
  bool edges[4] = {false, false, false, false};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (logo.At(x, y) == 0) continue;
      edges[0] |= x == 0;
      edges[1] |= x == kWidth - 1;
      edges[2] |= y == 0;
      edges[3] |= y == kHeight - 1;
    }
  }
  if (!(edges[0] && edges[1] && edges[2] && edges[3]))
    throw std::runtime_error(where + "does not reach all four edges");
}

std::set<int> CommonColours() {
  std::set<int> colours = {60,  61,  62,  64,  79, 215, 218, 219, 221, 223, 161,
                           170, 171, 173, 174, 9,  15,  16,  26,  80,  155, 158};
  for (int c = 65; c <= 71; ++c) colours.insert(c);
  for (int c = 32; c <= 46; ++c) colours.insert(c);
  for (int c = 28; c <= 31; ++c) colours.insert(c);
  for (int c = 49; c <= 55; ++c) colours.insert(c);
  for (int c = 136; c <= 141; ++c) colours.insert(c);
  for (int c = 246; c <= 249; ++c) colours.insert(c);
  return colours;
}

}  // namespace

Image DrawLogoA() {
  Image logo(kWidth, kHeight);
  const Shape one = {
      {{14, 6, 45, 17}, 2, 2, 7, 3}, {{27, 6, 39, 55}, 0, 0, 0, 0}, {{21, 45, 45, 55}, 1, 1, 1, 1}};
  DrawUpright(logo, one, {14, 6, 45, 55});
  Cover(logo, DrawLettering());
  // The raised letters' shadow falls further down the stem, which stands behind them.
  for (int x = 27; x <= 39; ++x) {
    logo.Set(x, 35, 221);
    if (x < 39) logo.Set(x, 36, 223);
  }
  DrawSparkle(logo, {24, 7, 34, 17, false});
  return logo;
}

void CheckLogoA(const Image& logo) {
  Check(logo, "logo A", kLogoAOpaque, kLogoAOddRuns, CommonColours());
}

Image DrawLogoB() {
  Image logo(kWidth, kHeight);
  const Shape two = {{{11, 6, 58, 17}, 1, 2, 1, 2},
                     {{15, 6, 27, 55}, 0, 0, 0, 0},
                     {{40, 6, 52, 55}, 0, 0, 0, 0},
                     {{9, 44, 58, 55}, 4, 4, 5, 5}};
  DrawUpright(logo, two, {9, 6, 58, 55});
  DrawLabel(logo, 42, 9);
  Cover(logo, DrawLettering());
  DrawSparkle(logo, {9, 7, 22, 17, true});
  return logo;
}

void CheckLogoB(const Image& logo) {
  std::set<int> colours = CommonColours();
  colours.insert({156, 172, 175});
  Check(logo, "logo B", kLogoBOpaque, kLogoBOddRuns, colours);
}

}  // namespace bounce_art

// The viewer's display as an image (see overlay.h).
#include "platform/player/overlay.h"

#include <algorithm>
#include <sstream>

extern const unsigned char textFont8x16Glyphs[256 * 16];
extern const unsigned char overlayFont8x8Glyphs[128 * 8];

namespace pc::player {
namespace {

// The top byte is 0xFF in all three colours; Shrink averages only the lower three bytes and sets
// the top one to 0xFF itself.
constexpr uint32_t Background = 0xFF102030u;
constexpr uint32_t Border = 0xFF5080B0u;
constexpr uint32_t Ink = 0xFFF0F0E0u;
constexpr int GlyphWidth = 8;
// The fewest characters a line may hold before FitOverlay passes over a text scale, and the least
// room Wrap leaves beside an indent.
constexpr int MinColumns = 8;

// A font as the box uses it, at scale 1: its glyphs, the space between lines and around them.
struct Font {
  int height = 16;
  int lineGap = 2;
  int pad = 6;
  // Gives `height` bytes, one for each row from the top, with the leftmost pixel in the highest
  // bit.
  const unsigned char* (*glyph)(unsigned char code) = nullptr;
};

const unsigned char* TextGlyph(unsigned char code) {
  return textFont8x16Glyphs + code * 16;
}

// The 8x8 table ends at code 127. Higher codes draw nothing but still take a cell, so the columns
// agree with Measure.
const unsigned char* RomGlyph(unsigned char code) {
  static constexpr unsigned char Blank[8] = {};
  return code < 128 ? overlayFont8x8Glyphs + code * 8 : Blank;
}

constexpr Font TextFont{16, 2, 6, &TextGlyph};
constexpr Font RomFont{8, 1, 4, &RomGlyph};

int Margin(Size window) {
  return 8 * OverlayScale(window);
}

size_t Longest(const std::vector<std::string>& lines) {
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  return longest;
}

// The gap after the last line is taken off again. Two lines, the longest of 10 characters, in
// TextFont at scale 1 give 10 * 8 + 12 = 92 by 2 * 18 + 12 - 2 = 46 pixels.
Size Measure(const std::vector<std::string>& lines, const Font& font, int scale) {
  return {static_cast<int>(Longest(lines)) * GlyphWidth * scale + 2 * font.pad * scale,
          static_cast<int>(lines.size()) * (font.height + font.lineGap) * scale +
              2 * font.pad * scale - font.lineGap * scale};
}

// How many characters a line of the box may hold in a room `width` pixels wide.
int ColumnsFor(int width, const Font& font, int scale) {
  // The inverse of Measure's width, rounded down: 624 pixels in TextFont at scale 1 hold 612 / 8 =
  // 76 characters. A room narrower than the padding gives zero or less, so callers must check the
  // result or raise it.
  return (width - 2 * font.pad * scale) / (GlyphWidth * scale);
}

bool Fits(Size image, Size room) {
  return image.width <= room.width && image.height <= room.height;
}

// Glyph pixels are written without bounds checks. That holds because the image is sized by Measure
// from the same lines, font and scale.
OverlayImage Render(const std::vector<std::string>& lines, const Font& font, int scale) {
  OverlayImage image;
  image.size = Measure(lines, font, scale);
  const auto width = static_cast<size_t>(image.size.width);
  image.pixels.assign(width * static_cast<size_t>(image.size.height), Background);
  // The border is one pixel thick at any scale and lies within the padding, so text never covers
  // it.
  for (int x = 0; x < image.size.width; ++x) {
    image.pixels[static_cast<size_t>(x)] = Border;
    image.pixels[(static_cast<size_t>(image.size.height) - 1) * width + static_cast<size_t>(x)] =
        Border;
  }
  for (int y = 0; y < image.size.height; ++y) {
    image.pixels[static_cast<size_t>(y) * width] = Border;
    image.pixels[static_cast<size_t>(y) * width + width - 1] = Border;
  }
  const int pad = font.pad * scale;
  const int lineHeight = (font.height + font.lineGap) * scale;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int top = pad + static_cast<int>(n) * lineHeight;
    for (size_t c = 0; c < lines[n].size(); ++c) {
      // Without the cast, a signed char above 127 would become a negative index into the font.
      const unsigned char* glyph = font.glyph(static_cast<unsigned char>(lines[n][c]));
      const int left = pad + static_cast<int>(c) * GlyphWidth * scale;
      for (int gy = 0; gy < font.height * scale; ++gy) {
        const unsigned char bits = glyph[gy / scale];
        uint32_t* row = image.pixels.data() + static_cast<size_t>(top + gy) * width;
        for (int gx = 0; gx < GlyphWidth * scale; ++gx) {
          // Dividing by the scale repeats each font pixel: at scale 2, gx 4 and 5 both test column
          // 2, the bit 0x20.
          if (bits & (0x80 >> (gx / scale))) row[left + gx] = Ink;
        }
      }
    }
  }
  return image;
}

// The image made smaller, each pixel the mean of 4x4 samples of what it covers.
OverlayImage Shrink(const OverlayImage& image, Size to) {
  constexpr int Samples = 4;
  OverlayImage small;
  small.size = to;
  small.pixels.resize(static_cast<size_t>(to.width) * static_cast<size_t>(to.height));
  const double sx = static_cast<double>(image.size.width) / to.width;
  const double sy = static_cast<double>(image.size.height) / to.height;
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      for (int j = 0; j < Samples; ++j) {
        // Samples sit at the centres of four equal parts. With sy = 2 and y = 3 they fall at 6.25,
        // 6.75, 7.25 and 7.75, so on rows 6 and 7. The min keeps rounding from stepping past the
        // last row.
        const int fromY =
            std::min(image.size.height - 1, static_cast<int>((y + (j + 0.5) / Samples) * sy));
        for (int i = 0; i < Samples; ++i) {
          const int fromX =
              std::min(image.size.width - 1, static_cast<int>((x + (i + 0.5) / Samples) * sx));
          const uint32_t pixel =
              image.pixels[static_cast<size_t>(fromY) * static_cast<size_t>(image.size.width) +
                           static_cast<size_t>(fromX)];
          for (int c = 0; c < 3; ++c) sum[c] += (pixel >> (8 * c)) & 0xFF;
        }
      }
      uint32_t mean = 0xFF000000u;
      for (int c = 0; c < 3; ++c) mean |= (sum[c] / (Samples * Samples)) << (8 * c);
      small
          .pixels[static_cast<size_t>(y) * static_cast<size_t>(to.width) + static_cast<size_t>(x)] =
          mean;
    }
  }
  // The border stays a line of its own colour, where the box ends.
  for (int x = 0; x < to.width; ++x) {
    small.pixels[static_cast<size_t>(x)] = Border;
    small.pixels[static_cast<size_t>(to.height - 1) * static_cast<size_t>(to.width) +
                 static_cast<size_t>(x)] = Border;
  }
  for (int y = 0; y < to.height; ++y) {
    small.pixels[static_cast<size_t>(y) * static_cast<size_t>(to.width)] = Border;
    small.pixels[static_cast<size_t>(y) * static_cast<size_t>(to.width) +
                 static_cast<size_t>(to.width - 1)] = Border;
  }
  return small;
}

// A line that fits is passed on untouched, an empty one included. A longer one is split into
// words, which are joined again by single spaces. `width` must be at least 1, or cutting a long
// word would never end.
void Wrap(const std::string& line, int width, std::vector<std::string>& out) {
  if (static_cast<int>(line.size()) <= width) {
    out.push_back(line);
    return;
  }
  // The text after the first gap goes on under itself, unless that leaves it too little room.
  size_t begin = 0;
  int indent = width >= MinColumns ? 2 : 0;
  // A line in two columns, such as keys padded to 17 characters and then their meaning, continues
  // at column 17, provided the width is at least 17 + 8 = 25.
  if (const size_t gap = line.find("  "); gap != std::string::npos) {
    const size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string::npos && static_cast<int>(text) + MinColumns <= width) {
      begin = text;
      indent = static_cast<int>(text);
    }
  }
  std::string current = line.substr(0, begin);
  int base = static_cast<int>(current.size());  // where the current line's words begin
  auto flush = [&] {
    out.push_back(current);
    current.assign(static_cast<size_t>(indent), ' ');
    base = indent;
  };
  std::istringstream words(line.substr(begin));
  std::string word;
  while (words >> word) {
    for (;;) {
      const bool first = static_cast<int>(current.size()) == base;
      const int room = width - static_cast<int>(current.size()) - (first ? 0 : 1);
      if (static_cast<int>(word.size()) <= room) {
        if (!first) current += ' ';
        current += word;
        break;
      }
      // A word that does not fit moves to a fresh line first. Only one too long for a whole line
      // is cut: at width 8, "abcdefghij" becomes "abcdefgh" and then "ij" indented by 2.
      if (!first) {
        flush();
        continue;
      }
      current += word.substr(0, static_cast<size_t>(room));
      word.erase(0, static_cast<size_t>(room));
      flush();
    }
  }
  // Nothing is added when the last line holds only its indent, so an overlong line of spaces gives
  // no row.
  if (static_cast<int>(current.size()) > base) out.push_back(current);
}

}  // namespace

int OverlayScale(Size window) {
  // One step for every full 600 rows: a height of 1080 gives 1, 1200 gives 2.
  return std::max(1, window.height / 600);
}

std::vector<std::string> WrapOverlayLines(const std::vector<std::string>& lines, int columns) {
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) Wrap(line, std::max(columns, 1), wrapped);
  return wrapped;
}

// The result is empty when there are no lines or hardly any room; otherwise it fits inside the
// window less a margin on each side.
OverlayImage FitOverlay(const std::vector<std::string>& lines, Size window) {
  if (lines.empty()) return {};
  const int margin = Margin(window);
  const Size room{window.width - 2 * margin, window.height - 2 * margin};
  // The 8x16 glyphs as large as the output makes them, else smaller, else the 8x8 ones.
  for (int scale = OverlayScale(window); scale >= 1; --scale) {
    const int columns = ColumnsFor(room.width, TextFont, scale);
    // A smaller scale holds more columns, so the search goes on. The lines are wrapped anew for
    // each scale for the same reason.
    if (columns < MinColumns) continue;
    const std::vector<std::string> wrapped = WrapOverlayLines(lines, columns);
    if (Fits(Measure(wrapped, TextFont, scale), room)) return Render(wrapped, TextFont, scale);
  }
  const int columns = std::max(MinColumns, ColumnsFor(room.width, RomFont, 1));
  std::vector<std::string> wrapped = WrapOverlayLines(lines, columns);
  Size size = Measure(wrapped, RomFont, 1);
  if (Fits(size, room)) return Render(wrapped, RomFont, 1);
  // Here the constant counts pixels. The check also keeps the upper bounds of the clamps below
  // from falling under 1.
  if (room.width < MinColumns || room.height < MinColumns) return {};
  // Still too many rows: longer lines, drawn smaller, of the width that loses the least.
  double best = 0;
  // Wider lines mean fewer rows, and the tighter side decides the factor. Beyond the longest line
  // nothing wraps any more, so the search ends there. On a tie the narrower width stays.
  for (int wider = columns; wider <= std::max(columns, static_cast<int>(Longest(lines))); ++wider) {
    std::vector<std::string> tried = WrapOverlayLines(lines, wider);
    const Size triedSize = Measure(tried, RomFont, 1);
    const double factor = std::min(static_cast<double>(room.width) / triedSize.width,
                                   static_cast<double>(room.height) / triedSize.height);
    if (factor > best) {
      best = factor;
      wrapped = std::move(tried);
      size = triedSize;
    }
  }
  const Size to{std::clamp(static_cast<int>(size.width * best), 1, room.width),
                std::clamp(static_cast<int>(size.height * best), 1, room.height)};
  return Shrink(Render(wrapped, RomFont, 1), to);
}

// The corner changes only y. An image 50 high at the bottom of a window 480 high, with a margin of
// 8, starts at 480 - 8 - 50 = 422. A window smaller than the margin gives an empty rectangle, not
// a negative size.
Rect OverlayPlace(Size image, Size window, OverlayCorner corner) {
  const int margin = Margin(window);
  const int width = std::min(image.width, std::max(0, window.width - margin));
  const int height = std::min(image.height, std::max(0, window.height - margin));
  const int x = std::min(margin, window.width);
  const int y = corner == OverlayCorner::TopLeft ? std::min(margin, window.height)
                                                 : std::max(0, window.height - margin - height);
  return {x, y, width, height};
}

}  // namespace pc::player

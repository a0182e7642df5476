// The viewer's display as an image (see overlay.h).
#include "platform/player/overlay.h"

#include <algorithm>

extern const unsigned char textFont8x16Glyphs[256 * 16];

namespace pc::player {
namespace {

constexpr uint32_t Background = 0xFF102030u;
constexpr uint32_t Border = 0xFF5080B0u;
constexpr uint32_t Ink = 0xFFF0F0E0u;
constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 16;

}  // namespace

int OverlayScale(Size window) {
  return std::max(1, window.height / 600);
}

OverlayImage RenderOverlay(const std::vector<std::string>& lines, int scale) {
  OverlayImage image;
  if (lines.empty()) return image;
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int pad = 6 * scale;
  const int lineHeight = (GlyphHeight + 2) * scale;
  image.size = {static_cast<int>(longest) * GlyphWidth * scale + 2 * pad,
                static_cast<int>(lines.size()) * lineHeight + 2 * pad - 2 * scale};
  const auto width = static_cast<size_t>(image.size.width);
  image.pixels.assign(width * static_cast<size_t>(image.size.height), Background);
  for (int x = 0; x < image.size.width; ++x) {
    image.pixels[static_cast<size_t>(x)] = Border;
    image.pixels[(static_cast<size_t>(image.size.height) - 1) * width + static_cast<size_t>(x)] =
        Border;
  }
  for (int y = 0; y < image.size.height; ++y) {
    image.pixels[static_cast<size_t>(y) * width] = Border;
    image.pixels[static_cast<size_t>(y) * width + width - 1] = Border;
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    const int top = pad + static_cast<int>(n) * lineHeight;
    for (size_t c = 0; c < lines[n].size(); ++c) {
      const unsigned char* glyph =
          textFont8x16Glyphs + static_cast<uint8_t>(lines[n][c]) * GlyphHeight;
      const int left = pad + static_cast<int>(c) * GlyphWidth * scale;
      for (int gy = 0; gy < GlyphHeight * scale; ++gy) {
        const unsigned char bits = glyph[gy / scale];
        uint32_t* row = image.pixels.data() + static_cast<size_t>(top + gy) * width;
        for (int gx = 0; gx < GlyphWidth * scale; ++gx) {
          if (bits & (0x80 >> (gx / scale))) row[left + gx] = Ink;
        }
      }
    }
  }
  return image;
}

Rect OverlayPlace(Size image, Size window) {
  const int margin = 8 * OverlayScale(window);
  const int width = std::min(image.width, std::max(0, window.width - margin));
  const int height = std::min(image.height, std::max(0, window.height - margin));
  return {std::min(margin, window.width), std::min(margin, window.height), width, height};
}

}  // namespace pc::player

#include "window/crt_look.h"

#include <algorithm>
#include <cmath>

#include "window/picture_scaler.h"
#include "window/pixels.h"

namespace pc::window {
namespace {

constexpr int MonitorLines = 400;
constexpr double LineDepth = 0.45;    // the dark between two lines, at full depth
constexpr double GrilleDepth = 0.28;  // how much a stripe holds back the other two colours
constexpr uint32_t GlowWeight = 48;   // of 256

// One output row: `line` at `bright` / 256, `glow` added, through the grille's `mask` (in
// 1/128), each byte held to 255. 16-bit lanes throughout, in blocks of 16 plain bytes, which
// compilers turn into vector instructions even at -O2.
void LightRow(const uint8_t* __restrict line, const uint8_t* __restrict glow,
              const uint16_t* __restrict mask, uint16_t bright, uint8_t* __restrict row,
              size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    for (size_t j = i; j < i + 16; ++j) {
      const auto light = static_cast<uint16_t>(((line[j] * bright) >> 8) + glow[j]);
      const auto held = light < 255 ? light : uint16_t{255};
      const auto lit = static_cast<uint16_t>((held * mask[j]) >> 7);
      row[j] = static_cast<uint8_t>(lit < 255 ? lit : 255);
    }
  }
  for (; i < bytes; ++i) {
    const auto light = static_cast<uint16_t>(((line[i] * bright) >> 8) + glow[i]);
    const auto held = light < 255 ? light : uint16_t{255};
    const auto lit = static_cast<uint16_t>((held * mask[i]) >> 7);
    row[i] = static_cast<uint8_t>(lit < 255 ? lit : 255);
  }
}

// A row of 32-bit pixels as bytes, each channel blurred across by a binomial 1 4 6 4 1 (so
// that light spreads a pixel or two), the edges held.
void BlurRow(const uint8_t* __restrict c, uint8_t* __restrict blur, size_t bytes) {
  // The edges' helpers take the pointers by value: captured by reference, they would keep
  // the main loop from vector instructions.
  auto at = [=](size_t i, int offset) {
    const auto j = static_cast<std::ptrdiff_t>(i) + offset;
    if (j < 0) return c[i % 4];
    if (static_cast<size_t>(j) >= bytes) return c[bytes - 4 + i % 4];
    return c[static_cast<size_t>(j)];
  };
  auto edge = [=](size_t i) {
    blur[i] =
        static_cast<uint8_t>((at(i, -8) + 4 * at(i, -4) + 6 * c[i] + 4 * at(i, 4) + at(i, 8)) >> 4);
  };
  const size_t last = bytes > 8 ? bytes - 8 : 0;
  for (size_t i = 0; i < std::min<size_t>(8, bytes); ++i) edge(i);
  size_t i = 8;
  for (; i + 16 <= last; i += 16) {
    for (size_t j = i; j < i + 16; ++j) {
      // In 16 bits (at most 16 * 255), which vector instructions take eight or more at once.
      const auto sum = static_cast<uint16_t>(
          static_cast<uint16_t>(c[j - 8] + c[j + 8]) +
          static_cast<uint16_t>(4 * static_cast<uint16_t>(c[j - 4] + c[j + 4])) +
          static_cast<uint16_t>(6 * c[j]));
      blur[j] = static_cast<uint8_t>(sum >> 4);
    }
  }
  for (; i < last; ++i) edge(i);
  for (i = std::max<size_t>(last, 8); i < bytes; ++i) edge(i);
}

// A row's glow: its blur and, at half weight, its neighbours', dimmed to GlowWeight / 256.
void GlowRow(const uint8_t* __restrict above, const uint8_t* __restrict here,
             const uint8_t* __restrict below, uint8_t* __restrict glow, size_t bytes) {
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    for (size_t j = i; j < i + 16; ++j) {
      glow[j] = static_cast<uint8_t>((above[j] + 2 * here[j] + below[j]) * GlowWeight >> 10);
    }
  }
  for (; i < bytes; ++i) {
    glow[i] = static_cast<uint8_t>((above[i] + 2 * here[i] + below[i]) * GlowWeight >> 10);
  }
}

}  // namespace

void CrtLook::Prepare(Size picture, Size size) {
  picture_ = picture;
  size_ = size;
  columnFirst_.clear();
  columnWeight_.clear();
  columnsBlend_ = false;
  for (const Tap& tap : AxisTaps(picture.width, size.width, Scaling::Sharp)) {
    columnFirst_.push_back(static_cast<uint16_t>(tap.first));
    columnWeight_.push_back(static_cast<uint16_t>(tap.second == tap.first ? 0 : tap.weight));
    columnsBlend_ = columnsBlend_ || columnWeight_.back() != 0;
  }
  // The stripes: the brightness lost to the grille is given back, within what a byte holds.
  const double boost = 1.0 / (1.0 - GrilleDepth * 2.0 / 3.0);
  const auto full = static_cast<uint16_t>(std::lround(128 * boost));
  const auto held = static_cast<uint16_t>(std::lround(128 * boost * (1.0 - GrilleDepth)));
  mask_.assign(static_cast<size_t>(size.width) * 4, 128);
  for (int x = 0; x < size.width; ++x) {
    // Bytes of 0xAARRGGBB in memory: blue, green, red, alpha.
    const int stripe = x % 3;  // 0 red, 1 green, 2 blue
    uint16_t* m = &mask_[static_cast<size_t>(x) * 4];
    m[0] = stripe == 2 ? full : held;
    m[1] = stripe == 1 ? full : held;
    m[2] = stripe == 0 ? full : held;
    m[3] = 128;
  }
  // The lines: full depth from three output rows a line, none below one and a half.
  const double perLine = static_cast<double>(size.height) / MonitorLines;
  const double depth = LineDepth * std::clamp((perLine - 1.5) / 1.5, 0.0, 1.0);
  rowSource_.resize(static_cast<size_t>(size.height));
  rowBright_.resize(static_cast<size_t>(size.height));
  for (int y = 0; y < size.height; ++y) {
    const double v = (y + 0.5) / perLine;
    const int line = std::min(static_cast<int>(v), MonitorLines - 1);
    const double off = 2.0 * std::abs(v - line - 0.5);  // 0 at the line's middle, 1 at its edges
    rowSource_[static_cast<size_t>(y)] =
        static_cast<uint16_t>(line * picture.height / MonitorLines);
    rowBright_[static_cast<size_t>(y)] =
        static_cast<uint16_t>(std::lround(256 * (1.0 - depth * off * off)));
  }
  const size_t pixels = static_cast<size_t>(picture.height) * static_cast<size_t>(picture.width);
  sourceColours_.assign(pixels, 0);
  sourceBlur_.assign(pixels, 0);
  glowRow_.assign(static_cast<size_t>(picture.width), 0);
  const size_t wide = static_cast<size_t>(picture.height) * static_cast<size_t>(size.width);
  wideRows_.assign(wide, 0);
  wideGlow_.assign(wide, 0);
}

void CrtLook::ScaleAcross(const uint32_t* row, uint32_t* wide) const {
  const size_t width = columnFirst_.size();
  const size_t source = static_cast<size_t>(picture_.width);
  if (!columnsBlend_ && width % source == 0) {
    const size_t factor = width / source;
    for (size_t x = 0; x < source; ++x) {
      for (size_t i = 0; i < factor; ++i) *wide++ = row[x];
    }
    return;
  }
  for (size_t x = 0; x < width; ++x) {
    const uint32_t first = row[columnFirst_[x]];
    const uint32_t weight = columnWeight_[x];
    wide[x] = weight == 0 ? first : Blend(first, row[columnFirst_[x] + 1u], weight);
  }
}

void CrtLook::Draw(const IndexedPicture& picture, Size size, uint32_t* out, int pitchPixels) {
  if (picture.width <= 0 || size.width <= 0 || size.height <= 0) return;
  if (!(Size{picture.width, picture.height} == picture_) || !(size == size_)) {
    Prepare({picture.width, picture.height}, size);
  }
  const auto width = static_cast<size_t>(size.width);
  const auto sourceWidth = static_cast<size_t>(picture.width);
  const auto rows = static_cast<size_t>(picture.height);
  const std::array<uint32_t, PaletteEntries> colours = ColourTable(picture.palette);
  // In the picture's own pixels: its colours, and each row blurred across by a binomial
  // 1 4 6 4 1 (so that light spreads a pixel or two).
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t* in = picture.pixels.data() + y * sourceWidth;
    uint32_t* colour = sourceColours_.data() + y * sourceWidth;
    for (size_t x = 0; x < sourceWidth; ++x) colour[x] = colours[in[x]];
    BlurRow(reinterpret_cast<const uint8_t*>(colour),
            reinterpret_cast<uint8_t*>(sourceBlur_.data() + y * sourceWidth), sourceWidth * 4);
  }
  // The glow of a row: its blur and, at half weight, its neighbours', dimmed; then both the
  // rows and their glow scaled across.
  for (size_t y = 0; y < rows; ++y) {
    const auto* above =
        reinterpret_cast<const uint8_t*>(sourceBlur_.data() + (y > 0 ? y - 1 : 0) * sourceWidth);
    const auto* here = reinterpret_cast<const uint8_t*>(sourceBlur_.data() + y * sourceWidth);
    const auto* below = reinterpret_cast<const uint8_t*>(sourceBlur_.data() +
                                                         std::min(y + 1, rows - 1) * sourceWidth);
    GlowRow(above, here, below, reinterpret_cast<uint8_t*>(glowRow_.data()), sourceWidth * 4);
    ScaleAcross(sourceColours_.data() + y * sourceWidth, wideRows_.data() + y * width);
    // The glow is soft already: the nearest of its pixels will do.
    uint32_t* wideGlow = wideGlow_.data() + y * width;
    for (size_t x = 0; x < width; ++x) wideGlow[x] = glowRow_[columnFirst_[x]];
  }
  // Each output row: its line's colour at the line's brightness there, the glow on top,
  // through the grille. Plain bytes in blocks of 16 become vector instructions.
  const uint16_t* mask = mask_.data();
  const size_t bytes = width * 4;
  for (int y = 0; y < size.height; ++y) {
    const size_t source = rowSource_[static_cast<size_t>(y)];
    const auto bright = static_cast<uint16_t>(rowBright_[static_cast<size_t>(y)]);
    const auto* __restrict line =
        reinterpret_cast<const uint8_t*>(wideRows_.data() + source * width);
    const auto* __restrict glow =
        reinterpret_cast<const uint8_t*>(wideGlow_.data() + source * width);
    auto* __restrict row =
        reinterpret_cast<uint8_t*>(out + static_cast<std::ptrdiff_t>(y) * pitchPixels);
    LightRow(line, glow, mask, bright, row, bytes);
  }
}

}  // namespace pc::window

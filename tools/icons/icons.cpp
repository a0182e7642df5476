// Cuts a square out of a screenshot and writes it at each icon size of the hicolor theme:
//   icons [--brightest] SCREENSHOT.png X Y SIDE OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png. Each icon pixel is the mean of the screenshot's
// pixels under it, each weighted by the share of its area that the icon pixel covers; with
// --brightest it is the brightest of them instead, so that the one-pixel lines of a wire
// frame on black stay lines at the small sizes instead of fading into the black. Exit status
// 1 when a file cannot be read or written, 2 for wrong arguments.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/png/png_codec.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
};

struct Square {
  int x = 0;
  int y = 0;
  int side = 0;
};

bool ReadRgb(const std::string& path, Picture& picture, std::string& error) {
  std::string why;
  std::optional<png_codec::Decoded> read = png_codec::ReadFile(path, png_codec::ReadAs::Rgb, why);
  if (!read) {
    error = "cannot read '" + path + "': " + why;
    return false;
  }
  picture.width = read->width;
  picture.height = read->height;
  picture.rgb = std::move(read->pixels);
  return true;
}

// As libpng's simplified writer made them: an sRGB chunk, its default compression.
bool WriteRgb(const std::string& path, const Picture& picture, std::string& error) {
  std::string why;
  if (!png_codec::WriteFile(
          path,
          {picture.width, picture.height, png_codec::PixelFormat::Rgb, picture.rgb.data(), {}},
          {-1, std::nullopt, true}, why)) {
    error = "cannot write '" + path + "': " + why;
    return false;
  }
  return true;
}

// The length of [low, high) that lies in [cell, cell + 1).
double Overlap(double low, double high, int cell) {
  return std::max(0.0, std::min(high, cell + 1.0) - std::max(low, static_cast<double>(cell)));
}

enum class Reduction { kMean, kBrightest };

Picture Shrink(const Picture& source, const Square& square, int size, Reduction reduction) {
  Picture icon{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
  const double step = static_cast<double>(square.side) / size;
  for (int row = 0; row < size; ++row) {
    const double top = square.y + row * step;
    const double bottom = top + step;
    for (int column = 0; column < size; ++column) {
      const double left = square.x + column * step;
      const double right = left + step;
      double sums[3] = {0, 0, 0};
      const uint8_t* brightest = nullptr;
      for (int y = static_cast<int>(top); y < bottom; ++y) {
        const double down = Overlap(top, bottom, y);
        for (int x = static_cast<int>(left); x < right; ++x) {
          const double weight = down * Overlap(left, right, x);
          const uint8_t* pixel = &source.rgb[(static_cast<size_t>(y) * source.width + x) * 3];
          for (int c = 0; c < 3; ++c) sums[c] += weight * pixel[c];
          if (!brightest ||
              pixel[0] + pixel[1] + pixel[2] > brightest[0] + brightest[1] + brightest[2])
            brightest = pixel;
        }
      }
      uint8_t* out = &icon.rgb[(static_cast<size_t>(row) * size + column) * 3];
      for (int c = 0; c < 3; ++c) {
        out[c] = reduction == Reduction::kBrightest
                     ? brightest[c]
                     : static_cast<uint8_t>(std::clamp(sums[c] / (step * step) + 0.5, 0.0, 255.0));
      }
    }
  }
  return icon;
}

bool ParseCount(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  return failure == std::errc() && stop == end && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: icons [--brightest] SCREENSHOT.png X Y SIDE OUTPUT_DIR NAME SIZE...\n";
  Reduction reduction = Reduction::kMean;
  if (argc > 1 && std::string_view(argv[1]) == "--brightest") {
    reduction = Reduction::kBrightest;
    --argc;
    ++argv;
  }
  if (argc < 8) {
    std::fputs(usage, stderr);
    return 2;
  }
  Square square;
  if (!ParseCount(argv[2], square.x) || !ParseCount(argv[3], square.y) ||
      !ParseCount(argv[4], square.side) || square.side == 0) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::vector<int> sizes;
  for (int i = 7; i < argc; ++i) {
    int size = 0;
    if (!ParseCount(argv[i], size) || size == 0 || size > square.side) {
      std::fprintf(stderr, "icons: a size from 1 to the square's side: '%s'\n", argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  Picture screenshot;
  std::string error;
  if (!ReadRgb(argv[1], screenshot, error)) {
    std::fprintf(stderr, "icons: %s\n", error.c_str());
    return 1;
  }
  if (square.x + square.side > screenshot.width || square.y + square.side > screenshot.height) {
    std::fprintf(stderr, "icons: the square %dx%d+%d+%d is not inside the %dx%d screenshot\n",
                 square.side, square.side, square.x, square.y, screenshot.width, screenshot.height);
    return 2;
  }
  for (const int size : sizes) {
    const std::filesystem::path folder = std::filesystem::path(argv[5]) /
                                         (std::to_string(size) + "x" + std::to_string(size)) /
                                         "apps";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (folder / (std::string(argv[6]) + ".png")).string();
    if (made || !WriteRgb(path, Shrink(screenshot, square, size, reduction), error)) {
      std::fprintf(stderr, "icons: %s\n",
                   made ? ("cannot make " + folder.string()).c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}

#include "png_io.h"

#include <stdexcept>

#include "platform/png/png_codec.h"

namespace bounce_art {
namespace {

// The smallest files zlib makes, with fixed settings, so that the same pixels always give
// the same bytes.
void WritePng(const std::string& path, const png_codec::PictureView& picture) {
  std::string error;
  if (!png_codec::WriteFile(path, picture, {9, std::nullopt, false}, error))
    throw std::runtime_error("cannot write " + path + ": " + error);
}

}  // namespace

void WriteIndexedPng(const std::string& path, const Image& image, const Palette& palette) {
  std::vector<png_codec::Colour8> plte;
  for (const Rgb6& c : palette) plte.push_back({Expand6(c.r), Expand6(c.g), Expand6(c.b)});
  WritePng(path,
           {image.width, image.height, png_codec::PixelFormat::Indexed, image.pixels.data(), plte});
}

void WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb) {
  WritePng(path, {width, height, png_codec::PixelFormat::Rgb, rgb.data(), {}});
}

}  // namespace bounce_art

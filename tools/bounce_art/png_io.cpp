#include "png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace bounce_art {
namespace {

// Plain libpng writer with fixed settings, so that the same pixels always give the same bytes.
void WritePng(const std::string& path, int width, int height, int colourType,
              const std::vector<png_color>& plte, const std::uint8_t* rows, int rowBytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng: out of memory");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed to write " + path);
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!plte.empty()) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rows + static_cast<std::ptrdiff_t>(y) * rowBytes);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void WriteIndexedPng(const std::string& path, const Image& image, const Palette& palette) {
  std::vector<png_color> plte;
  for (const Rgb6& c : palette) plte.push_back({Expand6(c.r), Expand6(c.g), Expand6(c.b)});
  WritePng(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, plte, image.pixels.data(),
           image.width);
}

void WriteRgbPng(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb) {
  WritePng(path, width, height, PNG_COLOR_TYPE_RGB, {}, rgb.data(), width * 3);
}

}  // namespace bounce_art

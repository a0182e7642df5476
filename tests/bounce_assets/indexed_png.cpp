#include "indexed_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace bounce_assets {

std::string AssetPath(const std::string& name) {
  return std::string(BOUNCE_ASSET_DIR) + "/" + name;
}

IndexedPng ReadIndexedPng(const std::string& name) {
  IndexedPng image;
  const std::string path = AssetPath(name);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    ADD_FAILURE() << "cannot open " << path;
    return image;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    ADD_FAILURE() << "libpng cannot read " << path;
    return IndexedPng{};
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.bit_depth = png_get_bit_depth(png, info);
  image.colour_type = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i)
      image.plte.push_back({colours[i].red, colours[i].green, colours[i].blue});
  }
  const size_t rowBytes = png_get_rowbytes(png, info);
  image.pixels.resize(rowBytes * static_cast<size_t>(image.height));
  std::vector<png_bytep> rows;
  for (int y = 0; y < image.height; ++y)
    rows.push_back(image.pixels.data() + rowBytes * static_cast<size_t>(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

std::vector<int> ReadPaletteNumbers(int* lineCount) {
  std::ifstream in(AssetPath("palette.txt"));
  EXPECT_TRUE(in) << "cannot open palette.txt";
  std::vector<int> numbers;
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    std::istringstream words(line.substr(0, line.find(';')));
    int value = 0;
    while (words >> value) numbers.push_back(value);
  }
  if (lineCount != nullptr) *lineCount = lines;
  return numbers;
}

std::vector<Rgb> ReadPalette() {
  const std::vector<int> numbers = ReadPaletteNumbers();
  std::vector<Rgb> palette;
  if (numbers.size() != 768) return palette;
  for (size_t i = 0; i < 256; ++i)
    palette.push_back({numbers[3 * i], numbers[3 * i + 1], numbers[3 * i + 2]});
  return palette;
}

}  // namespace bounce_assets

/*
 * Reads the test assets from the folder BOUNCE_ASSET_DIR and hands them to the tests as plain
 * values. Paths are built by AssetPath, and ReadPalette groups the numbers parsed by
 * ReadPaletteNumbers into triples. A file that cannot be read is reported as a non-fatal failure
 * and the caller goes on with an empty result, so a test must check sizes before it indexes.
 */
#include "indexed_png.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/png/png_codec.h"

namespace bounce_assets {

std::string AssetPath(const std::string& name) {
  return std::string(BOUNCE_ASSET_DIR) + "/" + name;
}

IndexedPng ReadIndexedPng(const std::string& name) {
  IndexedPng image;
  const std::string path = AssetPath(name);
  std::string error;
  std::optional<png_codec::Decoded> read =
      png_codec::ReadFile(path, png_codec::ReadAs::Indexed, error);
  if (!read) {
    ADD_FAILURE() << "cannot read " << path << ": " << error;
    return image;
  }
  image.width = read->width;
  image.height = read->height;
  image.bit_depth = read->bitDepth;
  image.indexed = read->indexed;
  image.pixels = std::move(read->pixels);
  for (const png_codec::Colour8 c : read->palette) image.plte.push_back({c.red, c.green, c.blue});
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
    // Without a ';' find gives npos and substr keeps the whole line. Parsing then stops at the
    // first word that is not a number.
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

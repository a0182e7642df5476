// PNG files written by the module and read back through it, and files it must refuse.
#include "platform/png/png_codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using png_codec::Colour8;
using png_codec::PixelFormat;
using png_codec::ReadAs;

// kIndices uses each of these three entries twice, so an entry that comes back wrong or out of
// order shows up in the pixels as well.
const std::vector<Colour8> kPalette = {{0, 0, 0}, {255, 0, 0}, {10, 20, 30}};
// 3x2: indices, and the same picture as RGB.
const std::vector<uint8_t> kIndices = {0, 1, 2, 2, 1, 0};
// Each triple is the kPalette entry for the index at the same place: index 2 gives 10, 20, 30. The
// three tables must change together, or the RGB checks below fail.
const std::vector<uint8_t> kRgb = {0, 0, 0, 255, 0, 0, 10, 20, 30, 10, 20, 30, 255, 0, 0, 0, 0, 0};

TEST(PngCodec, WhatIsWrittenReadsBackAsIndicesOrRgb) {
  test_support::TempFolder folder("png_codec");
  const std::string indexed = (folder / "indexed.png").string();
  const std::string rgb = (folder / "rgb.png").string();
  std::string error;
  // The shape's two numbers differ, so a codec that swapped the axes would be caught when they are
  // read back as 5 and 6.
  ASSERT_TRUE(png_codec::WriteFile(indexed, {3, 2, PixelFormat::Indexed, kIndices.data(), kPalette},
                                   {9, png_codec::PixelShape{5, 6}, false}, error))
      << error;
  ASSERT_TRUE(png_codec::WriteFile(rgb, {3, 2, PixelFormat::Rgb, kRgb.data(), {}}, {}, error))
      << error;

  // Asked for indices, the reader must give back one byte a pixel at depth 8, although three
  // colours would fit in fewer bits.
  const std::optional<png_codec::Decoded> indices =
      png_codec::ReadFile(indexed, ReadAs::Indexed, error);
  ASSERT_TRUE(indices) << error;
  EXPECT_TRUE(indices->indexed);
  EXPECT_EQ(indices->bitDepth, 8);
  EXPECT_EQ(indices->pixels, kIndices);
  EXPECT_EQ(indices->palette, kPalette);
  ASSERT_TRUE(indices->shape);
  EXPECT_EQ(indices->shape->perUnitX, 5u);
  EXPECT_EQ(indices->shape->perUnitY, 6u);

  // Both files must give the same RGB bytes, so for the indexed one the reader has to look each
  // pixel up in the palette.
  for (const std::string& path : {indexed, rgb}) {
    SCOPED_TRACE(path);
    const std::optional<png_codec::Decoded> colours = png_codec::ReadFile(path, ReadAs::Rgb, error);
    ASSERT_TRUE(colours) << error;
    EXPECT_EQ(colours->width, 3);
    EXPECT_EQ(colours->height, 2);
    EXPECT_EQ(colours->pixels, kRgb);
  }

  // The same pixels give the same bytes, in memory as in a file.
  std::string png;
  // The options are the same empty ones that rgb.png was written with; other options could give
  // different bytes for the same picture.
  ASSERT_TRUE(png_codec::Encode({3, 2, PixelFormat::Rgb, kRgb.data(), {}}, {}, png, error));
  std::ifstream in(rgb, std::ios::binary);
  EXPECT_EQ(png, std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(PngCodec, WhatCannotBeReadIsRefusedWithItsReason) {
  test_support::TempFolder folder("png_codec");
  const std::string rgb = (folder / "rgb.png").string();
  std::string png;
  std::string error;
  ASSERT_TRUE(png_codec::Encode({3, 2, PixelFormat::Rgb, kRgb.data(), {}}, {}, png, error));
  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before its path is handed on.
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream((folder / name).string(), std::ios::binary) << bytes;
    return (folder / name).string();
  };
  struct Case {
    std::string path;
    ReadAs as;
    const char* reason;
  };
  for (const Case& c : {
           // This file is a good PNG, refused only because indices were asked of an RGB picture.
           // The cut one further down loses 20 bytes: the closing 12-byte IEND chunk and the 8
           // bytes before it.
           Case{write("rgb.png", png), ReadAs::Indexed, "not an indexed-colour PNG"},
           Case{write("text.png", "not a picture"), ReadAs::Rgb, "Not a PNG file"},
           Case{write("cut.png", png.substr(0, png.size() - 20)), ReadAs::Rgb, ""},
           Case{(folder / "missing.png").string(), ReadAs::Rgb, "No such file or directory"},
       }) {
    SCOPED_TRACE(c.path);
    // The string is shared by all the cases, so a message left from the one before would otherwise
    // pass for this one's.
    error.clear();
    EXPECT_FALSE(png_codec::ReadFile(c.path, c.as, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_FALSE(png_codec::WriteFile((folder / "no" / "such.png").string(),
                                    {3, 2, PixelFormat::Rgb, kRgb.data(), {}}, {}, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace

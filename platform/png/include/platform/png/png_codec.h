// PNG files in and out through libpng: 8-bit palette, RGB and grey pictures written with
// fixed settings (the same pixels always give the same bytes), and any PNG read either as
// its palette indices or as RGB. libpng reports its errors to us, never on standard error: a
// failure is one message of ours.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace png_codec {

enum class PixelFormat { Indexed, Rgb, Grey };

struct Colour8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Colour8&) const = default;
};

// The shape of a pixel, as the pHYs chunk stores it: pixels per unit across and down.
struct PixelShape {
  uint32_t perUnitX = 1;
  uint32_t perUnitY = 1;
};

// A picture to write: rows one after the other without padding, one byte a pixel (Indexed,
// Grey) or three (Rgb). Nothing is copied.
struct PictureView {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Indexed;
  const uint8_t* pixels = nullptr;
  std::span<const Colour8> palette;  // Indexed only: the PLTE chunk
};

struct EncodeSettings {
  int compressionLevel = -1;        // zlib's 0..9; -1 is libpng's default
  std::optional<PixelShape> shape;  // a pHYs chunk when given
  bool srgb = false;                // an sRGB chunk (perceptual intent)
};

// Writes the picture to `file`; false with the reason in `error` (the stream's own, a full
// disk say, when it has one, else libpng's).
bool Encode(FILE* file, const PictureView& picture, const EncodeSettings& settings,
            std::string& error);

// The picture's PNG in `png` (replacing what it held, its memory kept for the next); false
// with the reason in `error`.
bool Encode(const PictureView& picture, const EncodeSettings& settings, std::string& png,
            std::string& error);

// Creates or replaces the file at `path` with the picture; false with the reason in `error`.
bool WriteFile(const std::string& path, const PictureView& picture, const EncodeSettings& settings,
               std::string& error);

// What a PNG is read as.
enum class ReadAs {
  Indexed,  // a palette PNG's indices, one byte a pixel, and its PLTE; others are refused
  Rgb,      // any PNG as 8-bit RGB, three bytes a pixel (alpha dropped, palettes looked up)
};

struct Decoded {
  int width = 0;
  int height = 0;
  bool indexed = false;  // stored with a palette
  int bitDepth = 0;      // as stored
  std::vector<uint8_t> pixels;
  std::vector<Colour8> palette;  // PLTE as stored, when there is one
  std::optional<PixelShape> shape;
};

// Reads the PNG at `path`; nothing with the reason in `error` when it cannot be read, is
// not a PNG, is cut short, or (ReadAs::Indexed) has no palette.
std::optional<Decoded> ReadFile(const std::string& path, ReadAs as, std::string& error);

}  // namespace png_codec

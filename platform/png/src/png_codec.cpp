/*
 * Turns pixel rows into PNG data and PNG files back into pixels, with libpng doing the coding.
 * Both encoders go through EncodePng and differ in where the bytes go and in whether a stream can
 * explain a failure; WriteFile adds opening and closing the file. ReadFile runs ReadHeader, which
 * chooses the transforms, and then ReadRows, which relies on the row size they lead to. In both
 * directions an error in libpng stores its message in a PngErrors and jumps back to the setjmp of
 * the function that owns the libpng structures, which frees them and reports the failure.
 */
#include "platform/png/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

namespace png_codec {
namespace {

// Lives in the frame that calls setjmp, so the message is still there after the jump.
struct PngErrors {
  std::string message;
};

// libpng does not allow its error handler to return, so this one leaves by a jump. The first
// message is kept, as it is nearest the cause.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (errors->message.empty()) errors->message = message != nullptr ? message : "libpng failed";
  png_longjmp(png, 1);
}

// Warnings are dropped on purpose: without a handler libpng would print them to standard error.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng's output into a string; no exception may pass through libpng, so a string that
// cannot grow is libpng's error.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  bool grown = true;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  // Raised only after the catch block has ended, because png_error jumps away and must not leave
  // an exception half handled.
  if (!grown) png_error(png, "out of memory");
}

// A string has nothing to flush, but with no function given libpng would use its default, which
// takes the target for a FILE.
void FlushNothing(png_structp) {}

int ColourType(PixelFormat format) {
  switch (format) {
    case PixelFormat::Indexed:
      return PNG_COLOR_TYPE_PALETTE;
    case PixelFormat::Rgb:
      return PNG_COLOR_TYPE_RGB;
    case PixelFormat::Grey:
      return PNG_COLOR_TYPE_GRAY;
  }
  return PNG_COLOR_TYPE_GRAY;
}

size_t BytesPerPixel(PixelFormat format) {
  return format == PixelFormat::Rgb ? 3 : 1;
}

// The chunks and rows, once libpng knows where the bytes go; libpng's errors jump out of it.
void WriteChunksAndRows(png_structp png, png_infop info, const PictureView& picture,
                        const EncodeSettings& settings) {
  if (settings.compressionLevel >= 0) png_set_compression_level(png, settings.compressionLevel);
  // Every format is written with 8 bits a sample, even a palette of two colours. libpng refuses a
  // width or height of zero.
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, ColourType(picture.format),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.format == PixelFormat::Indexed) {
    // A plain array, as a jump out of libpng runs no destructors here. Colours after the 256th are
    // left out.
    png_color entries[PNG_MAX_PALETTE_LENGTH];
    const size_t count = std::min<size_t>(picture.palette.size(), PNG_MAX_PALETTE_LENGTH);
    for (size_t i = 0; i < count; ++i) {
      const Colour8 c = picture.palette[i];
      entries[i] = {c.red, c.green, c.blue};
    }
    png_set_PLTE(png, info, entries, static_cast<int>(count));
  }
  if (settings.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  if (settings.shape) {
    // With an unknown unit the two numbers give only the pixel's proportions, not a printed size.
    png_set_pHYs(png, info, settings.shape->perUnitX, settings.shape->perUnitY,
                 PNG_RESOLUTION_UNKNOWN);
  }
  // Writes the chunks set above, so it must come after them and before the first row.
  png_write_info(png, info);
  const size_t rowBytes = static_cast<size_t>(picture.width) * BytesPerPixel(picture.format);
  for (int y = 0; y < picture.height; ++y) {
    // Rows lie back to back: an RGB picture 100 wide has 300 bytes a row, and its row 2 starts at
    // byte 600.
    png_write_row(png, picture.pixels + static_cast<size_t>(y) * rowBytes);
  }
  png_write_end(png, info);
}

// The picture as a PNG through libpng, which `attach` points at where the bytes go; false
// with the reason in `error`: `streamError`'s when it has one, else libpng's.
template <typename Attach, typename StreamError>
bool EncodePng(const PictureView& picture, const EncodeSettings& settings, std::string& error,
               Attach attach, StreamError streamError) {
  PngErrors errors;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  // One null check covers both allocations, since `info` stays null when `png` could not be made.
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // Cleared so that a value found after a failure comes from this encoding and not from an earlier
  // call.
  errno = 0;
  // Must precede `attach` and all writing, since an error jumps here. `png` and `info` are not
  // changed between setjmp and a jump, so they are still valid for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = streamError();
    if (error.empty()) error = errors.message;
    return false;
  }
  attach(png);
  WriteChunksAndRows(png, info, picture, settings);
  png_destroy_write_struct(&png, &info);
  return true;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The header's facts and the transforms that give the pixels `as` asks for.
void ReadHeader(png_structp png, png_infop info, ReadAs as, Decoded& out) {
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  out.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  out.bitDepth = png_get_bit_depth(png, info);
  // Raised as an error of libpng's so that it takes the same way out and cleanup as a damaged
  // file.
  if (as == ReadAs::Indexed && !out.indexed) png_error(png, "not an indexed-colour PNG");
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i)
      out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  }
  png_uint_32 perUnitX = 0;
  png_uint_32 perUnitY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &perUnitX, &perUnitY, &unit) != 0)
    out.shape = PixelShape{perUnitX, perUnitY};
  if (as == ReadAs::Indexed) {
    // Spreads indices of 1, 2 or 4 bits over a byte each without changing their values.
    png_set_packing(png);
  } else {
    // Together these bring the pixels to three bytes: palettes and small greys are expanded, 16
    // bits cut to 8, alpha dropped, and grey copied into three channels.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
  }
  // Puts the transforms into effect, so that png_get_rowbytes in ReadRows gives the size of the
  // converted rows. The palette flag and bit depth were taken earlier, as stored.
  png_read_update_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
}

void ReadRows(png_structp png, png_infop info, Decoded& out) {
  const size_t rowBytes = png_get_rowbytes(png, info);
  out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    png_read_row(png, out.pixels.data() + rowBytes * static_cast<size_t>(y), nullptr);
  // Reads on to the closing chunk, so a file cut off after its last row still counts as an error.
  png_read_end(png, nullptr);
}

}  // namespace

bool Encode(FILE* file, const PictureView& picture, const EncodeSettings& settings,
            std::string& error) {
  return EncodePng(
      picture, settings, error, [file](png_structp png) { png_init_io(png, file); },
      // The stream's own error (a full disk, say) says more than libpng's "Write Error".
      [file]() -> std::string {
        // Both conditions matter: errno alone may be set by a call that has nothing to do with
        // this stream.
        return std::ferror(file) && errno != 0 ? std::strerror(errno) : "";
      });
}

bool Encode(const PictureView& picture, const EncodeSettings& settings, std::string& png,
            std::string& error) {
  png.clear();
  return EncodePng(
      picture, settings, error,
      [&png](png_structp p) { png_set_write_fn(p, &png, AppendBytes, FlushNothing); },
      []() { return std::string(); });
}

bool WriteFile(const std::string& path, const PictureView& picture, const EncodeSettings& settings,
               std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bool written = Encode(file, picture, settings, error);
  // Closing writes out what is still buffered, so a full disk may show only here. The file is
  // closed in either case, and an earlier error is not overwritten.
  if (std::fclose(file) != 0 && written) {
    error = std::strerror(errno);
    written = false;
  }
  return written;
}

std::optional<Decoded> ReadFile(const std::string& path, ReadAs as, std::string& error) {
  // Closes the file on each return below, including the one reached by a jump.
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  PngErrors errors;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return std::nullopt;
  }
  std::optional<Decoded> out(std::in_place);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = errors.message;
    return std::nullopt;
  }
  png_init_io(png, file.get());
  ReadHeader(png, info, as, *out);
  ReadRows(png, info, *out);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

}  // namespace png_codec

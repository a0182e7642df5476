#include "png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>

#include "pending_file.h"
#include "platform/core/quoted.h"

namespace pc {
namespace {

struct PngErrors {
  std::string message;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (errors->message.empty()) errors->message = message != nullptr ? message : "libpng failed";
  png_longjmp(png, 1);
}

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
  if (!grown) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// The picture as a PNG through libpng, which `attach` points at where the bytes go; false
// with the reason in `error`: `streamError`'s when it has one, else libpng's.
template <typename Attach, typename StreamError>
bool EncodePng(const IndexedPicture& picture, std::optional<PixelShape> shape, std::string& error,
               Attach attach, StreamError streamError) {
  PngErrors errors;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = streamError();
    if (error.empty()) error = errors.message;
    return false;
  }
  attach(png);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[PaletteEntries];
  for (int i = 0; i < PaletteEntries; ++i) {
    const Colour c = picture.palette[static_cast<uint8_t>(i)];
    entries[i] = {WidenDacValue(c.red), WidenDacValue(c.green), WidenDacValue(c.blue)};
  }
  png_set_PLTE(png, info, entries, PaletteEntries);
  if (shape) png_set_pHYs(png, info, shape->perUnitX, shape->perUnitY, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.pixels.data() + static_cast<size_t>(y * picture.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteIndexedPng(FILE* file, const IndexedPicture& picture, std::optional<PixelShape> shape,
                     std::string& error) {
  return EncodePng(
      picture, shape, error, [file](png_structp png) { png_init_io(png, file); },
      // The stream's own error (a full disk, say) says more than libpng's "Write Error".
      [file]() -> std::string {
        return std::ferror(file) && errno != 0 ? std::strerror(errno) : "";
      });
}

bool EncodeIndexedPng(const IndexedPicture& picture, std::string& png, std::string& error) {
  png.clear();
  return EncodePng(
      picture, std::nullopt, error,
      [&png](png_structp p) { png_set_write_fn(p, &png, AppendBytes, FlushNothing); },
      []() { return std::string(); });
}

bool WritePendingPng(PendingFile& pending, const IndexedPicture& picture,
                     std::optional<PixelShape> shape, std::string& why) {
  const int fd = pending.ReleaseFd();
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  bool written = WriteIndexedPng(file, picture, shape, why);
  if (std::fclose(file) != 0 && written) {
    why = std::strerror(errno);
    written = false;
  }
  return written;
}

}  // namespace pc

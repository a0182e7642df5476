// Screenshots go through libpng's full interface, which the simplified one lacks for pHYs.
#include "record/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "record/picture_scaling.h"

namespace pc {
namespace {

constexpr int MaxShotNumber = 9999;

bool WritePng(FILE* file, const IndexedPicture& picture, uint32_t perUnitX, uint32_t perUnitY,
              std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "the PNG could not be written";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const RgbPalette colours = WidenPalette(picture.palette);
  png_color entries[PaletteEntries];
  for (int i = 0; i < PaletteEntries; ++i) {
    const Rgb c = colours[static_cast<size_t>(i)];
    entries[i] = {c.red, c.green, c.blue};
  }
  png_set_PLTE(png, info, entries, PaletteEntries);
  png_set_pHYs(png, info, perUnitX, perUnitY, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.pixels.data() + static_cast<size_t>(y * picture.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

IndexedPicture ScreenshotPicture(const DisplayState& display, uint64_t retrace) {
  IndexedPicture picture;
  RenderPicture(display, retrace, picture);
  if (picture.width != ScreenWidth) return picture;
  IndexedPicture scaled;
  ScalePicture(picture, MakeScaleMap(ScreenWidth, ScreenHeight, MonitorWidth, MonitorHeight),
               scaled);
  return scaled;
}

bool SaveScreenshot(const DisplayState& display, uint64_t retrace, const std::string& directory,
                    const std::string& stem, std::string& savedPath, std::string& error) {
  const IndexedPicture picture = ScreenshotPicture(display, retrace);
  const bool text = picture.width == TextPictureWidth;
  std::error_code code;
  std::filesystem::create_directories(directory.empty() ? "." : directory, code);
  for (int number = 1; number <= MaxShotNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.png", number);
    const std::string path = directory.empty() || directory == "."
                                 ? stem + name
                                 : (std::filesystem::path(directory) / (stem + name)).string();
    // O_EXCL takes the name only if no earlier shot has it, even with two windows at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = "cannot save a screenshot as " + path + ": " + std::strerror(errno);
      return false;
    }
    FILE* file = ::fdopen(fd, "wb");
    std::string why;
    if (file == nullptr) {
      why = std::strerror(errno);
      ::close(fd);
    }
    bool written = file != nullptr && WritePng(file, picture, text ? TextPixelsPerUnitX : 1,
                                               text ? TextPixelsPerUnitY : 1, why);
    if (file != nullptr && std::fclose(file) != 0 && written) {
      written = false;
      why = std::strerror(errno);
    }
    if (!written) {
      std::filesystem::remove(path, code);
      error = "cannot save a screenshot as " + path + ": " + why;
      return false;
    }
    savedPath = path;
    return true;
  }
  error = "cannot save a screenshot in " + directory + ": every name up to " + stem +
          "-9999.png is taken";
  return false;
}

bool SaveScreenshotHere(const DisplayState& display, uint64_t retrace, const std::string& stem,
                        std::string& error) {
  std::string saved;
  if (!SaveScreenshot(display, retrace, ".", stem, saved, error)) return false;
  std::cerr << stem << ": saved " << saved << "\n";
  return true;
}

void ScreenshotSink::Save(const DisplayState& display, uint64_t retrace) {
  if (!failed()) SaveScreenshotHere(display, retrace, stem_, error_);
}

void ScreenshotSink::Retrace(const DisplayState& display, uint64_t retrace) {
  for (const uint64_t wanted : retraces_) {
    if (wanted == retrace) Save(display, retrace);
  }
}

void ScreenshotSink::Finish(const DisplayState& display, uint64_t retrace) {
  for (const uint64_t wanted : retraces_) {
    if (wanted > retrace) Save(display, wanted);
  }
}

}  // namespace pc

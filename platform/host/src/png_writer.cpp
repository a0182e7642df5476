#include "png_writer.h"

#include <png.h>

#include <vector>

namespace pc {

bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string& error) {
  std::vector<png_byte> colourMap(PaletteBytes);
  for (int i = 0; i < PaletteBytes; ++i)
    colourMap[static_cast<size_t>(i)] = WidenDacValue(picture.palette.bytes()[i]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = PaletteEntries;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0,
                              colourMap.data()) == 0) {
    error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace pc

/*
 * Encodes an indexed picture as PNG through png_codec, into memory or into a pending file's
 * temporary. Both ways widen the palette first and hand over the pixels by pointer. The file keeps
 * its temporary name, for the caller to commit.
 */
#include "png_writer.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "pending_file.h"
#include "platform/core/dac_colours.h"

namespace pc {
namespace {

using Palette8 = std::array<png_codec::Colour8, PaletteEntries>;

// The same three bytes a colour in both.
Palette8 WidenedPalette(const IndexedPicture& picture) {
  return std::bit_cast<Palette8>(ColourTable<PixelOrder::Rgb>(picture.palette));
}

png_codec::PictureView View(const IndexedPicture& picture, const Palette8& palette) {
  return {picture.width, picture.height, png_codec::PixelFormat::Indexed, picture.pixels.data(),
          palette};
}

}  // namespace

bool EncodeIndexedPng(const IndexedPicture& picture, std::string& png, std::string& error) {
  const Palette8 palette = WidenedPalette(picture);
  return png_codec::Encode(View(picture, palette), {}, png, error);
}

bool WritePendingPng(PendingFile& pending, const IndexedPicture& picture,
                     std::optional<PixelShape> shape, std::string& why) {
  // From here the descriptor is closed in this function, by fclose or by hand when fdopen fails,
  // and the pending file no longer touches it.
  const int fd = pending.ReleaseFd();
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  const Palette8 palette = WidenedPalette(picture);
  bool written = png_codec::Encode(file, View(picture, palette), {-1, shape, false}, why);
  // The last buffered bytes are written by fclose, so a full disk may show only here. An earlier
  // failure of the encoder keeps its own reason.
  if (std::fclose(file) != 0 && written) {
    why = std::strerror(errno);
    written = false;
  }
  return written;
}

}  // namespace pc

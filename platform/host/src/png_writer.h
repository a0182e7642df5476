// Indexed pictures to PNG files (png_codec), the DAC's entries as their 8-bit colours
// (dac_colours.h).
#pragma once

#include <optional>
#include <string>

#include "platform/core/display.h"
#include "platform/png/png_codec.h"

namespace pc {

using png_codec::PixelShape;

class PendingFile;

// Writes the picture into the pending file's temporary and closes it; false with the reason
// in `why`. A pHYs chunk is written when a shape is given.
bool WritePendingPng(PendingFile& pending, const IndexedPicture& picture,
                     std::optional<PixelShape> shape, std::string& why);

// The picture as an 8-bit palette PNG in `png` (replacing what it held, its memory kept for
// the next); false with the reason in `error`.
bool EncodeIndexedPng(const IndexedPicture& picture, std::string& png, std::string& error);

}  // namespace pc

// Indexed pictures to PNG files, the DAC's 6-bit values widened to 8 bits (WidenDacValue).
// libpng reports its errors to us, never on standard error: a failure is one message of ours.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/display.h"

namespace pc {

// The shape of a pixel, as the pHYs chunk stores it: pixels per unit across and down.
struct PixelShape {
  uint32_t perUnitX = 1;
  uint32_t perUnitY = 1;
};

// Writes the picture as an 8-bit palette PNG to `file`; false with libpng's reason in
// `error`. A pHYs chunk is written when a shape is given.
bool WriteIndexedPng(FILE* file, const IndexedPicture& picture, std::optional<PixelShape> shape,
                     std::string& error);

class PendingFile;

// Writes the picture into the pending file's temporary and closes it; false with the reason
// in `why`.
bool WritePendingPng(PendingFile& pending, const IndexedPicture& picture,
                     std::optional<PixelShape> shape, std::string& why);

// The picture as an 8-bit palette PNG in `png` (replacing what it held, its memory kept for
// the next); false with the reason in `error`.
bool EncodeIndexedPng(const IndexedPicture& picture, std::string& png, std::string& error);

}  // namespace pc

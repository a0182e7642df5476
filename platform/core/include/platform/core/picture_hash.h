// A 64-bit fingerprint of what the monitor shows: the picture's size, every pixel's DAC index
// and the whole DAC. Two pictures with the same hash look the same on any monitor; the
// browser's deterministic mode and the native reference hash retraces with this one function.
#pragma once

#include <cstdint>

#include "platform/core/display.h"
#include "platform/core/retrace_hash.h"

namespace pc {

inline uint64_t PictureHash(const IndexedPicture& picture) {
  PictureHasher hash;
  for (const int size : {picture.width, picture.height}) {
    hash.Mix(static_cast<uint8_t>(size & 0xFF));
    hash.Mix(static_cast<uint8_t>(size >> 8));
  }
  hash.MixBytes(picture.pixels.data(), static_cast<uint32_t>(picture.pixels.size()));
  hash.MixBytes(picture.palette.bytes(), PaletteBytes);
  return hash.value;
}

}  // namespace pc

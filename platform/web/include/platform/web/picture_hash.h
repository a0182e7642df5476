// A 64-bit fingerprint of what the monitor shows: the picture's size, every pixel's DAC index
// and the whole DAC. Two pictures with the same hash look the same on any monitor; the
// browser's deterministic mode and the native reference hash retraces with this one function.
#pragma once

#include <cstdint>

#include "platform/core/display.h"

namespace pc {

inline uint64_t PictureHash(const IndexedPicture& picture) {
  uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
  const auto mix = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001B3u;
  };
  for (const int size : {picture.width, picture.height}) {
    mix(static_cast<uint8_t>(size & 0xFF));
    mix(static_cast<uint8_t>(size >> 8));
  }
  for (const uint8_t pixel : picture.pixels) mix(pixel);
  for (int i = 0; i < PaletteBytes; ++i) mix(picture.palette.bytes()[i]);
  return hash;
}

}  // namespace pc

// The hashes that compare a run's retraces across targets, both FNV-1a: the DOS checks hash
// the display's state (mode, screen memory, cursor, DAC) as 32-bit little-endian words, on
// the DOS machine itself and in its native reference; the browser's deterministic mode and
// its native reference hash the picture (picture_hash.h) byte by byte in 64 bits.
// Freestanding (platform/types.h only), for the DOS build.
#pragma once

#include "platform/types.h"

namespace pc {

template <typename Value, Value Basis, Value Prime>
struct Fnv1a {
  Value value = Basis;

  void Mix(uint32_t word) { value = static_cast<Value>((value ^ word) * Prime); }

  void MixBytes(const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) Mix(bytes[i]);
  }

  // `count` is a multiple of 4.
  void MixLittleEndianWords(const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i + 4 <= count; i += 4)
      Mix(uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
          uint32_t{bytes[i + 3]} << 24);
  }
};

// The DOS checks' hash of the display, retrace by retrace.
using DisplayHash = Fnv1a<uint32_t, 2166136261u, 16777619u>;
// The picture hash's.
using PictureHasher = Fnv1a<uint64_t, 0xCBF29CE484222325u, 0x100000001B3u>;

}  // namespace pc

// The hash that the DOS checks compare, retrace by retrace: 32-bit FNV-1a over little-endian
// words. The DOS test build (scripted_time.cpp) and the native side (tests/dos) both use it.
#pragma once

#include "platform/types.h"

struct DisplayHash {
  uint32_t value = 2166136261u;

  void Mix(uint32_t word) { value = (value ^ word) * 16777619u; }

  // `count` is a multiple of 4.
  void MixBytes(const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i + 4 <= count; i += 4)
      Mix(uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
          uint32_t{bytes[i + 3]} << 24);
  }
};

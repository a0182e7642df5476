// 16-bit and 8-bit stores into the 64,000-byte buffers, the units in which bounce moves its
// pixels. A word holds two neighbouring pixels, the left one in its low byte (the PC is
// little-endian). The buffers are byte arrays that need not lie on even addresses, so a word
// is reached through a type that may alias them and asks for no alignment.
#pragma once

#include "platform/types.h"

typedef uint16_t UnalignedWord __attribute__((may_alias, aligned(1)));

inline void StoreWord(uint8_t* at, uint16_t value) {
  *reinterpret_cast<UnalignedWord*>(at) = value;
}

inline void StoreByte(uint8_t* at, uint8_t value) {
  *at = value;
}

// Copies `count` words from offset 0 upward. The two buffers never overlap.
inline void CopyWords(const uint8_t* __restrict from, uint8_t* __restrict to, uint16_t count) {
  const UnalignedWord* __restrict source = reinterpret_cast<const UnalignedWord*>(from);
  UnalignedWord* __restrict destination = reinterpret_cast<UnalignedWord*>(to);
  for (uint16_t i = 0; i < count; ++i) destination[i] = source[i];
}

// Fills `count` words from offset 0 upward with `value`.
inline void FillWords(uint8_t* to, uint16_t count, uint16_t value) {
  UnalignedWord* destination = reinterpret_cast<UnalignedWord*>(to);
  for (uint16_t i = 0; i < count; ++i) destination[i] = value;
}

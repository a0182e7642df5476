// The bounce curve: for every index a logo can have, the screen row of its origin. A damped
// bounce from row 5 down to the floor at row 135, 64 entries a bounce.
#pragma once

#include "platform/types.h"

inline constexpr uint16_t BounceTableSize = 1280;
inline constexpr uint8_t BounceFloorRow = 135;

struct BounceTable {
  uint8_t entries[BounceTableSize] = {};

  constexpr uint8_t operator[](uint16_t index) const { return entries[index]; }
};

extern const BounceTable bounceTable;

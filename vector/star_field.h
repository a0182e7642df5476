// The star field: 75 single-pixel stars streaming left to right across the animation band.
#pragma once

#include <cstdint>

inline constexpr int StarTableSize = 101;
inline constexpr int ShownStars = 75;

struct StarFieldState {
  int16_t starX[StarTableSize] = {};
  int16_t starY[StarTableSize] = {};
  int16_t starSpeed[StarTableSize] = {};
};

extern StarFieldState starField;

void InitStars();
void UpdateStars();

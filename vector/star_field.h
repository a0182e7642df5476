// The star field: 75 single-pixel stars streaming left to right across the animation band,
// each at 1, 2 or 3 pixels per frame. Positions and speeds come from the run time's
// generator, which starts from a fixed seed, so the field is the same in every run.
#pragma once

#include "frame_buffers.h"
#include "platform/types.h"

inline constexpr int StarTableSize = 101;  // stars 0..100 all take values
inline constexpr int ShownStars = 75;      // stars 1..75 are moved and drawn

struct StarFieldState {
  int16_t starX[StarTableSize] = {};      // column, 0..319
  int16_t starY[StarTableSize] = {};      // row, 30..169; never changes
  int16_t starSpeed[StarTableSize] = {};  // pixels per frame, 1..3
};

// Fills the whole table. Must be the generator's first user in a run.
void InitStars(StarFieldState& starField);
// Moves stars 1..75 and plots them into workBuffer.
void UpdateStars(StarFieldState& starField, const FrameBuffers& buffers);

// The dot scroller: the advertising text, broken into single dots that drift left along a
// fixed sine wave.
#pragma once

#include <cstdint>

inline constexpr int DotSlotCount = 321;
inline constexpr int FramesPerChar = 16;

struct DotScrollerState {
  int16_t scrollLength = 0;
  int16_t scrollCursor = 1;
  int16_t dotX[DotSlotCount] = {};
  int16_t dotY[DotSlotCount] = {};
  int16_t nextDot = 0;
  int16_t waveTable[361] = {};
};

extern DotScrollerState dotScroller;

void ResetScroller();
void SetupScroller();
void UpdateScroller();
uint8_t NextScrollChar(int16_t& cursor);
void EmitCharacter();

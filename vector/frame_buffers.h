// The drawing side of vector: the two off-screen frame buffers, the gradient bars, the
// animation band's copy and clear, and the pixel and line primitives.
#pragma once

#include "platform/types.h"

inline constexpr int16_t BandFirstRow = 30;
inline constexpr int16_t BandRowCount = 140;
inline constexpr uint16_t BandOffset = 9600;  // BandFirstRow * 320
inline constexpr uint16_t BandBytes = 44800;  // BandRowCount * 320

// Both come from AllocateBlock in InitBuffers and live until the program ends.
extern uint8_t* workBuffer;
extern uint8_t* gradientBuffer;

void InitBuffers();
// The two blocks of a copy never overlap.
void CopyBytes(const uint8_t* source, uint8_t* destination, uint16_t count);
void FillBytes(uint8_t* destination, uint16_t count, uint8_t value);
void PresentBand();
void ClearBand();
void PutPixel(int16_t x, int16_t y, uint8_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SwapIntegers(int16_t& a, int16_t& b);

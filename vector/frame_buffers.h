// The drawing side of vector: the two off-screen frame buffers, the gradient bars, the
// animation band's copy and clear, and the pixel and line primitives.
#pragma once

#include "platform/types.h"

inline constexpr int16_t BandFirstRow = 30;
inline constexpr int16_t BandRowCount = 140;
inline constexpr uint16_t BandOffset = 9600;  // BandFirstRow * 320
inline constexpr uint16_t BandBytes = 44800;  // BandRowCount * 320

// The two off-screen buffers. Both come from AllocateBlock in InitBuffers and live until the
// program ends; every layer draws into workBuffer, and only DrawLine reads gradientBuffer.
struct FrameBuffers {
  uint8_t* workBuffer = nullptr;      // the frame being drawn
  uint8_t* gradientBuffer = nullptr;  // every pixel of row y holds colour y
};

void InitBuffers(FrameBuffers& buffers);
// The two blocks of a copy never overlap.
void CopyBytes(const uint8_t* source, uint8_t* destination, uint16_t count);
void FillBytes(uint8_t* destination, uint16_t count, uint8_t value);
void PresentBand(const FrameBuffers& buffers);
void ClearBand(const FrameBuffers& buffers);
void DrawLine(const FrameBuffers& buffers, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SwapIntegers(int16_t& a, int16_t& b);

// The offset of (x, y) in a FrameBuffer; it may fall outside the buffer.
inline int32_t PixelOffset(int16_t x, int16_t y) {
  return int32_t{y} * ScreenWidth + x;
}

inline bool InsideBuffer(int32_t offset) {
  return static_cast<uint32_t>(offset) < FrameBufferBytes;
}

// Inline: the star field plots 75 pixels a frame, each one store.
inline void PutPixel(const FrameBuffers& buffers, int16_t x, int16_t y, uint8_t colour) {
  const int32_t offset = PixelOffset(x, y);
  if (InsideBuffer(offset)) buffers.workBuffer[offset] = colour;
}

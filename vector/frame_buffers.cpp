// The two off-screen buffers, the bars and the band, and the primitives that draw into the
// work buffer. Every store goes to offset y * 320 + x without clipping against the columns
// (x = 320 lands on column 0 of the next row); only a pixel that falls outside the 64,000
// bytes of the buffers is skipped, which the logo's lines reach at row 200.
#include "frame_buffers.h"

#include "platform/services.h"

namespace {

constexpr int16_t BarRows = 30;
constexpr uint8_t TopBarBase = 230;     // row i of the top bar takes 230 - i
constexpr uint8_t BottomBarBase = 231;  // row 200 - i takes 231 - i

// The offset of (x, y) in a FrameBuffer; it may fall outside the buffer.
int32_t PixelOffset(int16_t x, int16_t y) {
  return int32_t{y} * ScreenWidth + x;
}

bool InsideBuffer(int32_t offset) {
  return static_cast<uint32_t>(offset) < FrameBufferBytes;
}

// The line's colour is the gradient's byte at the very offset being written. The buffers'
// addresses are taken into locals, held in registers for the whole line: a byte stored
// through the pointers could, for all the compiler knows, change the pointers themselves.
void CopyGradientPixel(uint8_t* work, const uint8_t* gradient, int32_t offset) {
  if (InsideBuffer(offset)) work[offset] = gradient[offset];
}

}  // namespace

void InitBuffers(FrameBuffers& buffers) {
  buffers.gradientBuffer = AllocateBlock(FrameBufferBytes);
  buffers.workBuffer = AllocateBlock(FrameBufferBytes);
  FillBytes(buffers.workBuffer, FrameBufferBytes, 0);
  FillBytes(buffers.gradientBuffer, FrameBufferBytes, 0);
  for (int16_t y = 0; y <= ScreenHeight - 1; ++y)
    FillBytes(buffers.gradientBuffer + ScreenWidth * y, ScreenWidth, static_cast<uint8_t>(y));

  // The bars go straight onto the screen, once; frames only ever replace the band.
  uint8_t* screen = VideoMemory();
  for (int16_t i = 1; i <= BarRows; ++i)
    FillBytes(screen + ScreenWidth * i, ScreenWidth, static_cast<uint8_t>(TopBarBase - i));
  for (int16_t i = 1; i <= BarRows; ++i)
    FillBytes(screen + ScreenWidth * (ScreenHeight - i), ScreenWidth,
              static_cast<uint8_t>(BottomBarBase - i));
}

// Two bytes per transfer, then the odd byte; exactly `count` bytes are written. The blocks
// never overlap, so the compiler's copy and fill move the words: the same bytes, in wider
// transfers.
void CopyBytes(const uint8_t* source, uint8_t* destination, uint16_t count) {
  const uint16_t words = count / 2;
  __builtin_memcpy(destination, source, 2u * words);
  if ((count & 1) != 0) destination[count - 1] = source[count - 1];
}

void FillBytes(uint8_t* destination, uint16_t count, uint8_t value) {
  const uint16_t words = count / 2;
  __builtin_memset(destination, value, 2u * words);
  if ((count & 1) != 0) destination[count - 1] = value;
}

// No wait for the retrace here: the driver decides whether frames are paced.
void PresentBand(const FrameBuffers& buffers) {
  CopyBytes(buffers.workBuffer + BandOffset, VideoMemory() + BandOffset, BandBytes);
}

void ClearBand(const FrameBuffers& buffers) {
  FillBytes(buffers.workBuffer + BandOffset, BandBytes, 0);
}

void PutPixel(const FrameBuffers& buffers, int16_t x, int16_t y, uint8_t colour) {
  const int32_t offset = PixelOffset(x, y);
  if (InsideBuffer(offset)) buffers.workBuffer[offset] = colour;
}

// Bresenham on 16-bit integers. The start point is drawn, the end point is not, and the
// minor axis steps only when err exceeds the major length. The pixel's offset follows the
// coordinates by additions (one byte across, 320 down), so the loop multiplies nothing.
void DrawLine(const FrameBuffers& buffers, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t dx = static_cast<int16_t>(x2 - x1);
  int16_t dy = static_cast<int16_t>(y2 - y1);
  int16_t sx = 1;
  int16_t sy = 1;
  if (dx < 0) {
    sx = -1;
    dx = static_cast<int16_t>(-dx);
  }
  if (dy < 0) {
    sy = -1;
    dy = static_cast<int16_t>(-dy);
  }

  uint8_t* const work = buffers.workBuffer;
  const uint8_t* const gradient = buffers.gradientBuffer;
  int32_t offset = PixelOffset(x1, y1);
  if (dx > dy) {
    const int32_t majorStep = sx;
    const int32_t minorStep = sy * ScreenWidth;
    int16_t err = static_cast<int16_t>(dx / 2);
    while (x1 != x2) {
      CopyGradientPixel(work, gradient, offset);
      x1 = static_cast<int16_t>(x1 + sx);
      offset += majorStep;
      err = static_cast<int16_t>(err + dy);
      // The minor step by masks rather than a branch: on a slanted line it comes at random.
      const int16_t step = -static_cast<int16_t>(err > dx);  // all ones when it steps
      y1 = static_cast<int16_t>(y1 + (sy & step));
      offset += minorStep & step;
      err = static_cast<int16_t>(err - (dx & step));
    }
  } else {
    // y is the major axis (diagonals too): from here dx and sx belong to y.
    int16_t err = static_cast<int16_t>(dy / 2);
    SwapIntegers(dx, dy);
    SwapIntegers(sx, sy);
    const int32_t majorStep = sx * ScreenWidth;
    const int32_t minorStep = sy;
    while (y1 != y2) {
      CopyGradientPixel(work, gradient, offset);
      y1 = static_cast<int16_t>(y1 + sx);
      offset += majorStep;
      err = static_cast<int16_t>(err + dy);
      const int16_t step = -static_cast<int16_t>(err > dx);  // all ones when it steps
      x1 = static_cast<int16_t>(x1 + (sy & step));
      offset += minorStep & step;
      err = static_cast<int16_t>(err - (dx & step));
    }
  }
}

void SwapIntegers(int16_t& a, int16_t& b) {
  const int16_t kept = a;
  a = b;
  b = kept;
}

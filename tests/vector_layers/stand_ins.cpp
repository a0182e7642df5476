// Stand-ins for the driver's and the frame buffers' globals and primitives, so the three
// layers can be built and tried while those modules are not there yet.
#include "frame_buffers.h"
#include "vector_driver.h"

// Supplies the globals and drawing calls under the names the layers use, with lines that copy
// gradient pixels into the work buffer. Both pointers start null and must be set before anything
// is drawn.
uint8_t* workBuffer = nullptr;
uint8_t* gradientBuffer = nullptr;
uint16_t frameCounter = 0;
int16_t angleA = 0;
int16_t angleB = 0;
int16_t angleC = 0;

namespace {

void CopyPixel(int16_t x, int16_t y) {
  const int offset = y * 320 + x;
  // Row 200 starts at offset 64000, so its pixels are dropped.
  if (offset >= 0 && offset < 64000) workBuffer[offset] = gradientBuffer[offset];
}

}  // namespace

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
  workBuffer[y * 320 + x] = colour;
}

void SwapIntegers(int16_t& a, int16_t& b) {
  const int16_t t = a;
  a = b;
  b = t;
}

// Steps along the longer axis and moves the other once err passes the longer length. The end point
// is left out: (0,0) to (4,2) copies (0,0), (1,0), (2,1) and (3,1), and a zero-length line copies
// nothing.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t dx = static_cast<int16_t>(x2 - x1);
  int16_t dy = static_cast<int16_t>(y2 - y1);
  int16_t sx = 1;
  int16_t sy = 1;
  if (dx < 0) sx = -1, dx = static_cast<int16_t>(-dx);
  if (dy < 0) sy = -1, dy = static_cast<int16_t>(-dy);
  if (dx > dy) {
    int16_t err = static_cast<int16_t>(dx / 2);
    while (x1 != x2) {
      CopyPixel(x1, y1);
      x1 = static_cast<int16_t>(x1 + sx);
      err = static_cast<int16_t>(err + dy);
      if (err > dx) y1 = static_cast<int16_t>(y1 + sy), err = static_cast<int16_t>(err - dx);
    }
  } else {
    int16_t err = static_cast<int16_t>(dy / 2);
    // After the swaps dx is the longer side again, sx steps y and sy steps x.
    SwapIntegers(dx, dy);
    SwapIntegers(sx, sy);
    while (y1 != y2) {
      CopyPixel(x1, y1);
      y1 = static_cast<int16_t>(y1 + sx);
      err = static_cast<int16_t>(err + dy);
      if (err > dx) x1 = static_cast<int16_t>(x1 + sy), err = static_cast<int16_t>(err - dx);
    }
  }
}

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

// One line's pixels: from the offset of the first, `count` pixels, each a major step after
// the one before and a minor step more whenever err, which grows by the minor length per
// pixel, exceeds the major length (and then falls by it).
struct LineWalk {
  int32_t offset = 0;
  int32_t majorStep = 0;
  int32_t minorStep = 0;
  int32_t count = 0;
  int32_t err = 0;
  int32_t major = 0;
  int32_t minor = 0;
};

// Each pixel takes the gradient's byte at the very offset being written. Known inside: the
// caller has found the whole line within the buffers, so no pixel is checked; otherwise
// each one is, and those outside are skipped. The two steps (one byte across, 320 down, each
// either way) can be constants of the walk (MajorStep and MinorStep; 0 takes the line's
// own), one walk for each of the eight directions, so that they take no register: the 386
// has few, and every value spilled costs it an instruction per pixel. On a slanted line the minor
// step comes at random: a processor that guesses branches would guess it wrong half the time, so it
// goes by a mask; the 386 guesses nothing and pays per instruction, and there a branch costs the
// fewest. The buffers' addresses come as arguments, held in registers for the whole line: a byte
// stored through a pointer could, for all the compiler knows, change a pointer held in memory.
template <bool KnownInside, int32_t MajorStep = 0, int32_t MinorStep = 0>
void WalkLine(uint8_t* work, const uint8_t* gradient, const LineWalk& line) {
  int32_t offset = line.offset;
  const int32_t major = line.major;
  const int32_t minor = line.minor;
  const int32_t majorStep = MajorStep != 0 ? MajorStep : line.majorStep;
  const int32_t minorStep = MinorStep != 0 ? MinorStep : line.minorStep;
#if defined(__i386__)
  // err - major, which is above 0 exactly when err exceeds major: the sum's own sign decides.
  int32_t past = line.err - major;
  for (int32_t n = line.count; n != 0; --n) {
    if (KnownInside || InsideBuffer(offset)) work[offset] = gradient[offset];
    offset += majorStep;
    past += minor;
    if (past > 0) {
      offset += minorStep;
      past -= major;
    }
  }
#else
  // The same walk with err kept one pixel ahead: ahead = err + minor - major - 1, which is
  // 0 or more exactly when this pixel's err + minor exceeds major. Its sign is the mask at
  // once, and the next value is ahead + minor - major, plus major back when there was no
  // step: three operations from one pixel's test to the next, the shortest chain.
  int32_t ahead = line.err + minor - major - 1;
  const int32_t advance = minor - major;
  for (int32_t n = line.count; n != 0; --n) {
    if (KnownInside || InsideBuffer(offset)) work[offset] = gradient[offset];
    const int32_t noStep = ahead >> 31;  // all ones when err + minor stays within major
    offset += majorStep + minorStep + (-minorStep & noStep);
    const int32_t moved = ahead + advance;  // beside the mask, not after it
    ahead = moved + (major & noStep);
  }
#endif
}

// The walk for the line's direction: x the major axis or not, then x falling, then y falling.
// On the 386 each direction has its own walk; elsewhere the registers hold the steps, and a
// jump to one of eight walks would be guessed wrong for most lines.
template <bool KnownInside>
void WalkLineOf(int direction, uint8_t* work, const uint8_t* gradient, const LineWalk& line) {
#if defined(__i386__)
  switch (direction) {
    case 0:
      return WalkLine<KnownInside, ScreenWidth, 1>(work, gradient, line);
    case 1:
      return WalkLine<KnownInside, -ScreenWidth, 1>(work, gradient, line);
    case 2:
      return WalkLine<KnownInside, ScreenWidth, -1>(work, gradient, line);
    case 3:
      return WalkLine<KnownInside, -ScreenWidth, -1>(work, gradient, line);
    case 4:
      return WalkLine<KnownInside, 1, ScreenWidth>(work, gradient, line);
    case 5:
      return WalkLine<KnownInside, 1, -ScreenWidth>(work, gradient, line);
    case 6:
      return WalkLine<KnownInside, -1, ScreenWidth>(work, gradient, line);
    default:
      return WalkLine<KnownInside, -1, -ScreenWidth>(work, gradient, line);
  }
#else
  (void)direction;
  WalkLine<KnownInside>(work, gradient, line);
#endif
}

// Both ends, and so every pixel between them, within the picture.
bool InsidePicture(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  auto inside = [](int16_t value, int end) { return static_cast<uint16_t>(value) < end; };
  return inside(x1, ScreenWidth) && inside(x2, ScreenWidth) && inside(y1, ScreenHeight) &&
         inside(y2, ScreenHeight);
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

// Bresenham on 16-bit integers. The start point is drawn, the end point is not, and the
// minor axis steps only when err exceeds the major length. The pixel's offset follows the
// coordinates by additions (one byte across, 320 down), so the walk multiplies nothing and
// needs no coordinates: the major axis's length counts its pixels. The axes are chosen by
// selection rather than by exchanging dx with dy (SwapIntegers) in a branch: each line turns
// another way, so such branches would be guessed wrong half the time.
void DrawLine(const FrameBuffers& buffers, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t dx = static_cast<int16_t>(x2 - x1);
  int16_t dy = static_cast<int16_t>(y2 - y1);
  const int16_t sx = dx < 0 ? -1 : 1;
  const int16_t sy = dy < 0 ? -1 : 1;
  dx = static_cast<int16_t>(dx < 0 ? -dx : dx);
  dy = static_cast<int16_t>(dy < 0 ? -dy : dy);
  const bool xMajor = dx > dy;  // else y is the major axis, diagonals too

  LineWalk line;
  line.offset = PixelOffset(x1, y1);
  line.major = xMajor ? dx : dy;
  line.minor = xMajor ? dy : dx;
  line.err = line.major / 2;
  line.majorStep = xMajor ? sx : sy * ScreenWidth;
  line.minorStep = xMajor ? sy * ScreenWidth : sx;
  line.count = static_cast<uint16_t>(line.major);  // a wrapped -32768 too: 32,768 pixels
  const int direction = (xMajor ? 4 : 0) + (sx < 0 ? 2 : 0) + (sy < 0 ? 1 : 0);
  if (InsidePicture(x1, y1, x2, y2))
    WalkLineOf<true>(direction, buffers.workBuffer, buffers.gradientBuffer, line);
  else
    WalkLineOf<false>(direction, buffers.workBuffer, buffers.gradientBuffer, line);
}

void SwapIntegers(int16_t& a, int16_t& b) {
  const int16_t kept = a;
  a = b;
  b = kept;
}

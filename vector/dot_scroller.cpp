#include "dot_scroller.h"

#include "platform/services.h"
#include "round_half_even.h"
#include "trig_values.h"

static_assert(WaveTableSize == TrigValueCount);

namespace {

constexpr int16_t LastSlot = DotSlotCount - 1;
constexpr int16_t DotEntryColumn = 320;

}  // namespace

void ResetScroller(DotScrollerState& dotScroller) {
  dotScroller.textCharacters = scrollText;
  dotScroller.textLengths = scrollText_line_lengths;
  dotScroller.scrollCursor = 1;
  dotScroller.nextDot = 0;
}

void SetupScroller(DotScrollerState& dotScroller) {
  int16_t length = 0;
  for (int s = 0; s < ScrollStringCount; ++s)
    length = static_cast<int16_t>(length + dotScroller.textLengths[s]);
  dotScroller.scrollLength = length;

  for (int i = 0; i < DotSlotCount; ++i) dotScroller.dotX[i] = -1;

  // waveSinValues[i] is sin(i * WaveStep). No entry lies near a half, and a half would go
  // to even as everywhere else.
  for (int i = 0; i < WaveTableSize; ++i)
    dotScroller.waveTable[i] = static_cast<int16_t>(RoundHalfEven(85 + 20 * waveSinValues[i]));
}

uint8_t NextScrollChar(const DotScrollerState& dotScroller, int16_t& cursor) {
  if (cursor > dotScroller.scrollLength) cursor = 1;
  uint8_t code = 0;
  int16_t before = 0;  // characters in the strings ahead of string s
  const uint8_t* string = dotScroller.textCharacters;
  for (int s = 0; s < ScrollStringCount; ++s) {
    const int16_t length = static_cast<int16_t>(dotScroller.textLengths[s]);
    if (before + length >= cursor) {
      code = string[cursor - before - 1];
      break;
    }
    before = static_cast<int16_t>(before + length);
    string += length;
  }
  cursor = static_cast<int16_t>(cursor + 1);
  return code;
}

void EmitCharacter(DotScrollerState& dotScroller) {
  const uint8_t code = NextScrollChar(dotScroller, dotScroller.scrollCursor);
  const uint8_t* glyph = RomFont8x8(code);
  for (int r = 0; r < 8; ++r) {
    for (int b = 0; b < 8; ++b) {
      if (((glyph[r] >> b) & 1) == 0) continue;
      // Bit 7, the leftmost pixel, enters at column 320; bit 0 at 348.
      dotScroller.dotX[dotScroller.nextDot] = static_cast<int16_t>(DotEntryColumn + 4 * (7 - b));
      dotScroller.dotY[dotScroller.nextDot] = static_cast<int16_t>(4 * r);
      // A live dot in the slot is simply overwritten: the newest dots win.
      dotScroller.nextDot = static_cast<int16_t>(dotScroller.nextDot + 1);
      if (dotScroller.nextDot > LastSlot) dotScroller.nextDot = 0;
    }
  }
}

void UpdateScroller(DotScrollerState& dotScroller, uint16_t frameCounter,
                    const FrameBuffers& buffers) {
  if (frameCounter % FramesPerChar == 0) EmitCharacter(dotScroller);
  uint8_t* const work = buffers.workBuffer;
  for (int i = 0; i < DotSlotCount; ++i) {
    int16_t& x = dotScroller.dotX[i];
    if (x <= 0) continue;
    x = static_cast<int16_t>(x - 2);
    if (x > 0 && x < 320) {
      const int16_t y = dotScroller.dotY[i];
      // Rows 65..133 only: inside the band, no clipping needed.
      work[(y + dotScroller.waveTable[x]) * 320 + x] = static_cast<uint8_t>(24 + y);
    }
  }
}

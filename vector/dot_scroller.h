// The dot scroller: the advertising text runs from right to left across the middle of the
// band. Each character's 8x8 ROM glyph is broken into single dots 4 pixels apart that drift
// 2 pixels left per frame; a dot's row is its row in the glyph plus a fixed sine wave at its
// column, so the text slides along a wave that does not itself move. A new character enters
// every 16 frames, one glyph width (32 pixels) behind the one before it.
#pragma once

#include "frame_buffers.h"
#include "platform/types.h"

inline constexpr int DotSlotCount = 321;  // slots 0..320
inline constexpr int FramesPerChar = 16;
inline constexpr int ScrollStringCount = 5;
inline constexpr int WaveTableSize = 361;
// Not pi/180: one period of the wave is about 360.07 columns.
inline constexpr double WaveStep = 0.01745;

// The text vector shows, compiled from assets/scroll_text.txt: the five strings one after
// another and their lengths (each string reads on from the one before it).
extern const unsigned char scrollText[];
extern const unsigned short scrollText_line_lengths[];

// All zero as loaded (so that the program's state takes no room in the executable), until
// ResetScroller gives it its start values.
struct DotScrollerState {
  // The text: ScrollStringCount strings of at most 255 characters, codes below 128.
  const uint8_t* textCharacters = nullptr;
  const uint16_t* textLengths = nullptr;

  int16_t scrollLength = 0;               // characters in all strings together
  int16_t scrollCursor = 0;               // 1-based position of the next character to emit
  int16_t dotX[DotSlotCount] = {};        // column of the slot's dot; 0 or less: the slot is free
  int16_t dotY[DotSlotCount] = {};        // row within its glyph: 0, 4, ..., 28
  int16_t nextDot = 0;                    // slot the next dot takes
  int16_t waveTable[WaveTableSize] = {};  // base screen row of a dot in column i
};

// The start state: the shipped text, its cursor at 1, the next dot in slot 0.
void ResetScroller(DotScrollerState& dotScroller);
// Counts the text, frees every slot and fills the wave table.
void SetupScroller(DotScrollerState& dotScroller);
// When frameCounter (the frames rendered before this one) is a multiple of 16, emits one
// character; then moves every live dot and plots it into workBuffer.
void UpdateScroller(DotScrollerState& dotScroller, uint16_t frameCounter,
                    const FrameBuffers& buffers);
// The character at `cursor` in the text, wrapping to 1 past the end; advances `cursor`.
uint8_t NextScrollChar(const DotScrollerState& dotScroller, int16_t& cursor);
// Turns the next character into dots at columns 320..348.
void EmitCharacter(DotScrollerState& dotScroller);

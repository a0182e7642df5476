// The dot scroller: the advertising text runs from right to left across the middle of the
// band. Each character's 8x8 ROM glyph is broken into single dots 4 pixels apart that drift
// 2 pixels left per frame; a dot's row is its row in the glyph plus a fixed sine wave at its
// column, so the text slides along a wave that does not itself move. A new character enters
// every 16 frames, one glyph width (32 pixels) behind the one before it.
#pragma once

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

struct DotScrollerState {
  // The text: ScrollStringCount strings of at most 255 characters, codes below 128.
  const uint8_t* textCharacters = scrollText;
  const uint16_t* textLengths = scrollText_line_lengths;

  int16_t scrollLength = 0;               // characters in all strings together
  int16_t scrollCursor = 1;               // 1-based position of the next character to emit
  int16_t dotX[DotSlotCount] = {};        // column of the slot's dot; 0 or less: the slot is free
  int16_t dotY[DotSlotCount] = {};        // row within its glyph: 0, 4, ..., 28
  int16_t nextDot = 0;                    // slot the next dot takes
  int16_t waveTable[WaveTableSize] = {};  // base screen row of a dot in column i
};

extern DotScrollerState dotScroller;

// The text cursor back to the start; nothing else.
void ResetScroller();
// Counts the text, frees every slot and fills the wave table.
void SetupScroller();
// Every 16th frame emits one character; then moves every live dot and plots it.
void UpdateScroller();
// The character at `cursor` in the text, wrapping to 1 past the end; advances `cursor`.
uint8_t NextScrollChar(int16_t& cursor);
// Turns the next character into dots at columns 320..348.
void EmitCharacter();

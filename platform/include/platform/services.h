// The PC as the two intros see it: the VGA, the keyboard, DOS, the ROM BIOS and vector's run
// time, as a set of plain operations. This header is all that program code includes of the
// platform; it is freestanding (no exceptions, no allocation, no standard header), so the
// same program sources build for any machine that implements it.
//
// On the hosted build every operation acts on the emulated machine that is running the
// program; time passes only inside WaitVerticalRetrace, DelayMs and (a little) on each port
// read, and key bytes arrive only inside those calls, one interrupt at a time.
#pragma once

#include "platform/types.h"

// ---- Display (VGA) ----------------------------------------------------------------------

inline constexpr uint8_t VideoModeText = 0x03;      // 80x25 colour text
inline constexpr uint8_t VideoModeGraphics = 0x13;  // 320x200, 256 colours

// 0x13: VideoMemory cleared, the adapter's default 256 colours loaded.
// 0x03: text screen cleared (spaces in attribute 0x07), cursor home, text colours loaded.
void SetVideoMode(uint8_t mode);

// Sets DAC entry `index` to (r, g, b), each 0..63 (higher bits are ignored, as on a VGA).
void WriteDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);

// Writes 3 * count bytes from `first` on; the DAC moves to the next entry after every third
// byte (and wraps from entry 255 to 0).
void WriteDacBlock(uint8_t first, const uint8_t* bytes, uint16_t count);

// What was last written to entry `index`.
Colour ReadDacEntry(uint8_t index);

// Returns at the start of the next vertical retrace (70.086 per second), never in the middle
// of one.
void WaitVerticalRetrace();

// The 64,000 bytes of mode-0x13 video memory, laid out as a FrameBuffer.
uint8_t* VideoMemory();

// ---- Keyboard ---------------------------------------------------------------------------

// The last byte the keyboard sent (press = key number, release = key number + 128). Nothing
// is consumed.
uint8_t ReadKeyboardPort();

// A keyboard interrupt handler: it runs once for every byte the keyboard sends.
using InterruptHandler = void (*)();

// What vector 9 held before a hook: opaque to the program, only RestoreKeyboardInterrupt reads it.
struct SavedVector {
  uint32_t farAddress = 0;
};

// Installs `handler` on vector 9 and returns what was there before. While it is installed,
// key bytes no longer reach the system's handler or its key queue.
SavedVector HookKeyboardInterrupt(InterruptHandler handler);

// Puts `saved` back on vector 9: after the first hook's saved vector, the system's keyboard
// handling is back.
void RestoreKeyboardInterrupt(SavedVector saved);

// Inside a handler: reads the data port (value discarded) and sends end-of-interrupt.
void AcknowledgeKeyboard();

// ---- DOS and firmware -------------------------------------------------------------------

// Writes `text` up to, not including, the first '$' at the cursor; CR and LF act as
// carriage return and line feed.
void PrintDosString(const char* text);

// Ends the program with `code`; the display is left as it is.
[[noreturn]] void ExitToDos(uint8_t code);

// The 8 row bytes of the ROM's 8x8 glyph for `code` (0..127): top row first, bit 7 the
// leftmost pixel. Codes above 127 return a blank glyph.
const uint8_t* RomFont8x8(uint8_t code);

// ---- vector's run time ------------------------------------------------------------------

// Made ready before the program's first statement: takes the console's normal attribute
// from the screen cell under the cursor (blink bit cleared) and calibrates DelayMs.
void StartRunTime();

// Waits about `ms` milliseconds (0 returns at once).
void DelayMs(uint16_t ms);

// A block of `size` bytes, kept until the program ends. When none can be had the program
// stops with "Runtime error 203 at SSSS:OOOO." and exit code 203, where SSSS:OOOO is the
// place of the call in the program (0000:0000 where the machine cannot tell).
uint8_t* AllocateBlock(uint16_t size);

// The run time's 32-bit linear congruential generator: randSeed = randSeed * 134775813 + 1
// (mod 2^32), seed 0 at start; returns the top 16 bits of randSeed * n, 0..n-1.
uint16_t RandomBelow(uint16_t n);

// Writes `text` (code page 437, ended by a 0 byte) at the cursor in the console's normal
// attribute; then, if `lineEnd`, moves to column 0 of the next row, scrolling at the bottom.
void WriteConsoleLine(const char* text, bool lineEnd);

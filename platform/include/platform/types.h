// The two data layouts that both programs share with the machine: a mode-0x13 picture and
// the VGA DAC's palette. Freestanding: no header beyond <cstdint>.
#pragma once

#include <cstdint>

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr uint16_t FrameBufferBytes = 64000;

// A 320x200 image of colour indices, pixel (x, y) at offset y * 320 + x: the layout of VGA
// memory in mode 0x13. Programs reach frame buffers through pointers to their first byte.
struct FrameBuffer {
  uint8_t pixels[FrameBufferBytes] = {};
};

// One DAC entry: three 6-bit components (0..63), each in a byte.
struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

inline constexpr int PaletteEntries = 256;
inline constexpr int PaletteBytes = 768;

// 256 entries of R, G, B in entry order: 768 bytes, the layout the DAC takes.
struct Palette {
  Colour entries[PaletteEntries] = {};

  Colour& operator[](int index) { return entries[index]; }
  const Colour& operator[](int index) const { return entries[index]; }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(entries); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(entries); }
};

static_assert(sizeof(FrameBuffer) == FrameBufferBytes);
static_assert(sizeof(Palette) == PaletteBytes);

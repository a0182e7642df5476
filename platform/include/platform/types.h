// The integer types of program code and the two data layouts that both programs share with
// the machine: a mode-0x13 picture and the VGA DAC's palette. Freestanding: no header at all.
#pragma once

// The fixed-width integers, from the compiler's own description of the target. They name the
// very types that <cstdint> names (a typedef may be repeated only with the same type), so
// host code can see both.
typedef __INT8_TYPE__ int8_t;
typedef __INT16_TYPE__ int16_t;
typedef __INT32_TYPE__ int32_t;
typedef __INT64_TYPE__ int64_t;
typedef __UINT8_TYPE__ uint8_t;
typedef __UINT16_TYPE__ uint16_t;
typedef __UINT32_TYPE__ uint32_t;
typedef __UINT64_TYPE__ uint64_t;
typedef __INTPTR_TYPE__ intptr_t;
typedef __UINTPTR_TYPE__ uintptr_t;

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

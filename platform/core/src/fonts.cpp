// The two fonts of the machine: the ROM BIOS 8x8 glyphs that programs read, and the 8x16
// glyphs the text mode shows in its 9x16 cells. Both are compiled from text assets.
#include "platform/services.h"

extern const unsigned char romFont8x8Glyphs[128 * 8];

namespace {
constexpr uint8_t BlankGlyph[8] = {};
}

const uint8_t* RomFont8x8(uint8_t code) {
  if (code > 127) return BlankGlyph;
  return romFont8x8Glyphs + code * 8;
}

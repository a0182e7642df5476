// The glyphs of the text mode font that follow a rule rather than a drawing: the three
// shades, the single and double box-drawing lines and the half blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace fonttools {

constexpr int TextGlyphHeight = 16;

// The line style of one arm of a box-drawing glyph.
enum class Arm : uint8_t { None, Single, Double };

struct BoxArms {
  Arm up = Arm::None;
  Arm down = Arm::None;
  Arm left = Arm::None;
  Arm right = Arm::None;
};

constexpr int FirstBoxCode = 179;
constexpr int LastBoxCode = 218;

// The arms of box-drawing code 179..218.
BoxArms BoxArmsOf(int code);

// The 16 rows of a shade (176..178), box-drawing (179..218) or block (219..223) glyph;
// empty for any other code.
std::vector<uint8_t> RegularGlyph(int code);

}  // namespace fonttools

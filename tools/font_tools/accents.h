// The accented letters of the text mode font, built from a base letter and a mark. A small
// letter keeps its shape and takes the mark in the rows above its x-height; a capital is
// pressed one row shorter so that the mark fits above it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace fonttools {

// The codes that are built this way.
bool IsComposedLetter(int code);

// The glyph for composed letter `code` from the glyphs of the font; empty when its base
// letter is missing.
std::vector<uint8_t> ComposeLetter(int code, const std::map<int, std::vector<uint8_t>>& glyphs);

}  // namespace fonttools

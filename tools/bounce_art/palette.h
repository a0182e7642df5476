// The 256-entry palette of the bounce intro: ramps of 6-bit colours, written as the editable
// text asset (one "R G B" line per entry) and read back to give the PNGs their PLTE.
#pragma once

#include <string>

#include "image.h"

namespace bounce_art {

// Builds the palette from its ramps and writes it as text, each ramp labelled on its first line.
void WritePaletteText(const std::string& path);

// Reads a palette text (';' starts a comment); throws std::runtime_error on a bad file.
Palette ReadPaletteText(const std::string& path);

}  // namespace bounce_art

// The data that bounce ships with, compiled from the editable files in assets/ at build time.
#pragma once

#include "platform/types.h"

// The advertisement picture, a FrameBuffer in colours 0 and 15.
extern const unsigned char picture[FrameBufferBytes];

// The palette as shipped: 256 entries of R, G, B, each 0..63.
extern const unsigned char programPalette[PaletteBytes];

// Seven lines, each ended by CR LF, then the '$' that ends a DOS string.
extern const unsigned char closingText[];
extern const unsigned closingText_size;

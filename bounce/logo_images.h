// The two logo images as indexed bitmaps, compiled from assets/logo_a.png and logo_b.png:
// 67 x 56 colour indices row by row, colour 0 transparent. The program draws them through
// the code generated from them (logo_stores.h); the bitmaps serve that build step and checks.
#pragma once

#include "logos.h"

extern const unsigned char logoAImage[LogoWidth * LogoHeight];
extern const unsigned char logoBImage[LogoWidth * LogoHeight];

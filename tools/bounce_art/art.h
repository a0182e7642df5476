// The drawn assets of the bounce intro.
#pragma once

#include "image.h"

namespace bounce_art {

// The 320x200 advertisement: two blocks of five white lines on black.
Image DrawPicture();

// The two 67x56 logos, colour 0 transparent.
Image DrawLogoA();
Image DrawLogoB();

// Throw std::runtime_error when a logo misses its opaque count, its count of odd-length
// runs, its colours or its edges.
void CheckLogoA(const Image& logo);
void CheckLogoB(const Image& logo);

}  // namespace bounce_art

// The logo images as straight-line code, generated from assets/logo_a.png and logo_b.png
// at build time: each horizontal run of opaque pixels is written by word stores of two
// pixels and, for a run of odd length, one byte store, at fixed offsets from the origin.
#pragma once

#include "platform/types.h"

using LogoStores = void (*)(uint8_t* origin);

void StoreLogoAImage(uint8_t* origin);
void StoreLogoBImage(uint8_t* origin);

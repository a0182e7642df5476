// The two bouncing logos, drawn over the picture in the back buffer at the row that the
// bounce table gives for each logo's index. Each image is 67 x 56 pixels and lies one row
// below and one column right of its origin; colour 0 is transparent and never written.
#pragma once

#include "platform/types.h"

inline constexpr int LogoWidth = 67;
inline constexpr int LogoHeight = 56;
inline constexpr uint16_t LogoAOriginColumn = 42;
inline constexpr uint16_t LogoBOriginColumn = 203;

void DrawLogoA();
void DrawLogoB();

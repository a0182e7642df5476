// The wire-frame logo: 59 points in five closed outlines, turned about three axes and drawn
// in perspective, coloured by screen row through the gradient buffer.
#pragma once

#include <cstdint>

void SetupLogo();
void DrawLogo();

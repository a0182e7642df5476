// vector's palette unit: the VGA DAC one entry or one whole Palette at a time, and fades that
// move every colour component by at most one unit per step. The unit keeps no state of its
// own; each fade works on a Palette local to the call, and all but FadeInFromBlack start
// from what they read back from the DAC.
#pragma once

#include "platform/types.h"

// Every whole fade writes the DAC this many times: 63 steps reach any 6-bit target, the 64th
// write repeats the 63rd.
inline constexpr int FadeSteps = 64;

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void BlackPalette();
void ClearPalette(Palette& p);
void ReadPalette(Palette& p);
void WritePalette(const Palette& p);

// Each of these waits `delay` milliseconds before every one of its FadeSteps writes.
void FadeInFromBlack(const Palette& target, uint16_t delay);  // the DAC is taken to be black
void FadeToPalette(const Palette& target, uint16_t delay);
void FadeOutToBlack(uint16_t delay);
// One step of every DAC component toward the colour, no delay.
void FadeStepToward(uint8_t red, uint8_t green, uint8_t blue);

// The animation's colour ramps, written straight into the DAC (see palette_unit.cpp).
void BuildDemoPalette();

// bounce from start to exit: it takes the keyboard interrupt and the display, plays up to
// 1,259 frames, fades the palette to white on any key byte or near the end of the run, then
// blanks the screen, fades it to black, prints the closing text in text mode and exits 0.
#pragma once

#include "platform/types.h"

inline constexpr uint16_t FrameCount = 1259;
inline constexpr uint16_t TimeoutFramesLeft = 65;
inline constexpr uint8_t FadeStepLimit = 68;
inline constexpr uint8_t DacMax = 63;
inline constexpr uint8_t ColourZeroFadeSteps = 63;

[[noreturn]] void BounceMain();
void KeyboardHandler();
void UploadPalette();
void FadeToWhiteStep();
void ClearScreen();
void FadeColourZeroToBlack();
void PrintClosingText();

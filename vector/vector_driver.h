// vector's main program: set-up, the frame loop until Escape, the closing fade and the end
// page. It owns the frame counter and the logo's three angles.
#pragma once

#include "platform/types.h"

inline constexpr uint8_t EscapeScanCode = 1;
inline constexpr int16_t FadeOutFrames = 63;

// The closing page, compiled from assets/end_page.txt: EndPageLineCount lines of exactly
// EndPageLineWidth characters of code page 437, each ended by a 0 byte.
inline constexpr int EndPageLineCount = 14;
inline constexpr int EndPageLineWidth = 72;
extern const unsigned char EndPageLines[];

extern Palette textPalette;
extern Palette demoPalette;
extern uint16_t frameCounter;
extern int16_t angleA;
extern int16_t angleB;
extern int16_t angleC;
extern int16_t fadeFrame;

// When set (the host's --unpaced flag is not given), each frame waits for the vertical
// retrace before its band is presented.
extern bool pacedFrames;

// Starts from the program's initial state (every module's globals reset), so a host can run
// it again and again; ends through ExitToDos. pacedFrames is left as the host set it.
void VectorMain();
void SetupIntro();
void RenderFrame();
void PrintEndPage();

// vector's main program: set-up, the frame loop until Escape, the closing fade and the end
// page. It owns the frame counter and steps the logo's three angles.
#pragma once

#include "platform/types.h"
#include "vector_state.h"

inline constexpr uint8_t EscapeScanCode = 1;
inline constexpr int16_t FadeOutFrames = 63;

// The closing page, compiled from assets/end_page.txt: EndPageLineCount lines of exactly
// EndPageLineWidth characters of code page 437, each ended by a 0 byte.
inline constexpr int EndPageLineCount = 14;
inline constexpr int EndPageLineWidth = 72;
extern const unsigned char EndPageLines[];

// How the host runs the program.
struct VectorOptions {
  // Each frame waits for the vertical retrace before its band is presented (on DOS, in the
  // browser, and on the host unless --unpaced is given).
  bool pacedFrames = true;
};

// Starts from the program's initial state (vectorState reset), so a host can run it again
// and again; ends through ExitToDos.
void VectorMain(const VectorOptions& options);
void SetupIntro(VectorState& state);
void RenderFrame(VectorState& state, const VectorOptions& options);
void PrintEndPage();

// Everything vector changes while it runs, in one object: the driver's palettes, counters
// and angles, the two buffers and the state of the three layers. The driver resets it when
// the program starts, so that a host can run the program again and again, and hands each
// module the parts it works on; no module reaches another's state.
#pragma once

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "platform/types.h"
#include "star_field.h"
#include "vector_logo.h"

struct VectorState {
  Palette textPalette{};      // the text screen's colours at start; the last fade's target
  Palette demoPalette{};      // the animation's colours; the first fade-in's target
  uint16_t frameCounter = 0;  // RenderFrame calls so far, modulo 65,536
  LogoAngles angles{};        // set by SetupLogo, stepped after every frame
  int16_t fadeFrame = 0;      // 1..63 through the closing fade; 0 before it
  FrameBuffers buffers{};
  StarFieldState starField{};
  DotScrollerState dotScroller{};
  VectorLogoState vectorLogo{};
};

// The running program's state. Only the driver (and tests watching a run) name it.
extern VectorState vectorState;

// Every field back to its value when the program is loaded.
void ResetVectorState(VectorState& state);

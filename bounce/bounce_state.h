// The program-lifetime data of bounce that changes while it runs: the driver's counters and
// flag and the palette it fades, in one object so that every run can start from the same
// initial state, and the back buffer that frames are composed in. The back buffer is a
// global of its own, all zero at load: its 64,000 bytes take no room in the executable's
// initialised data, where the counters' start values must be.
#pragma once

#include "platform/services.h"
#include "platform/types.h"

inline constexpr uint16_t LogoAStartIndex = 20;
inline constexpr uint16_t LogoBStartIndex = 0;
inline constexpr uint8_t FadeRequestedOn = 0xFF;

struct BounceState {
  uint16_t logoAIndex = LogoAStartIndex;
  uint16_t logoBIndex = LogoBStartIndex;
  SavedVector savedKeyboardVector{};
  // Shared with KeyboardHandler, which only ever stores FadeRequestedOn into it; never
  // cleared, so no update can be lost.
  volatile uint8_t fadeRequested = 0;
  uint8_t fadeStepCount = 0;
  Palette palette{};
};

extern BounceState bounce;
extern FrameBuffer backBuffer;

// Puts every field back to its initial value: the counters and flag as above, the program's
// palette as shipped, the back buffer all colour 0.
void LoadInitialState();

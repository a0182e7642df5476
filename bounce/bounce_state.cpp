/*
 * Defines the globals a run changes and resets them, which BounceMain does before anything else.
 */
#include "bounce_state.h"

#include "bounce_assets.h"
#include "words.h"

BounceState bounce;
FrameBuffer backBuffer;

void LoadInitialState() {
  bounce.logoAIndex = LogoAStartIndex;
  bounce.logoBIndex = LogoBStartIndex;
  bounce.savedKeyboardVector = SavedVector{};
  bounce.fadeRequested = 0;
  bounce.fadeStepCount = 0;
  uint8_t* const paletteBytes = bounce.palette.bytes();
  // FadeToWhiteStep raises these bytes in place, so a rerun needs a fresh copy.
  for (int i = 0; i < PaletteBytes; ++i) paletteBytes[i] = programPalette[i];
  FillWords(backBuffer.pixels, FrameBufferBytes / 2, 0);
}

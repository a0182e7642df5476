// The driver's clock is the vertical retrace alone: a playing frame waits for one, a fading
// frame for a second before its palette upload. The keyboard handler only raises
// fadeRequested, which nothing ever clears.
#include "bounce_driver.h"

#include "bounce_assets.h"
#include "bounce_state.h"
#include "frame_composition.h"
#include "logos.h"
#include "platform/services.h"
#include "platform/types.h"
#include "words.h"

void BounceMain() {
  LoadInitialState();

  bounce.savedKeyboardVector = HookKeyboardInterrupt(&KeyboardHandler);
  SetVideoMode(VideoModeGraphics);
  UploadPalette();

  uint16_t framesLeft = FrameCount;
  for (;;) {
    CopyPicture();
    DrawLogoA();
    DrawLogoB();
    PresentBackBuffer();
    bounce.logoAIndex += 1;
    bounce.logoBIndex += 1;
    if (bounce.fadeRequested == FadeRequestedOn) {
      FadeToWhiteStep();
      UploadPalette();
    }
    if (bounce.fadeStepCount == FadeStepLimit) break;
    if (framesLeft <= TimeoutFramesLeft) bounce.fadeRequested = FadeRequestedOn;
    framesLeft -= 1;
    if (framesLeft == 0) break;
  }

  RestoreKeyboardInterrupt(bounce.savedKeyboardVector);
  ClearScreen();
  FadeColourZeroToBlack();
  SetVideoMode(VideoModeText);
  PrintClosingText();
  ExitToDos(0);
}

// Runs for every byte the keyboard sends: press, release, repeat or prefix alike.
void KeyboardHandler() {
  bounce.fadeRequested = FadeRequestedOn;
  AcknowledgeKeyboard();
}

void UploadPalette() {
  WaitVerticalRetrace();
  WriteDacBlock(0, bounce.palette.bytes(), PaletteEntries);
}

// After 63 steps every entry is white, whatever it held before.
void FadeToWhiteStep() {
  bounce.fadeStepCount += 1;
  uint8_t* const bytes = bounce.palette.bytes();
  for (int i = 0; i < PaletteBytes; ++i) {
    if (bytes[i] != DacMax) bytes[i] += 1;
  }
}

void ClearScreen() {
  FillWords(VideoMemory(), FrameBufferBytes / 2, 0);
}

// The last value written is 1; the text mode set that follows loads its own colours.
void FadeColourZeroToBlack() {
  for (uint8_t level = ColourZeroFadeSteps; level >= 1; --level) {
    WaitVerticalRetrace();
    WriteDacEntry(0, level, level, level);
  }
}

void PrintClosingText() {
  PrintDosString(reinterpret_cast<const char*>(closingText));
}

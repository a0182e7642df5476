// vector's driver. Start-up makes the run time ready, resets the scroller and sets the intro
// up; the frame loop then renders until the keyboard port shows Escape's press code, checked
// after each frame, so at least one frame always runs. The closing sequence plays 63 more
// frames with one palette step toward black after each, then prints the end page in text
// mode on a black palette and fades the start screen's colours back in.
//
// The keyboard is only sampled, never read from its queue: keys typed during the run stay
// for whatever reads the keyboard next.
#include "vector_driver.h"

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "palette_unit.h"
#include "platform/services.h"
#include "star_field.h"
#include "vector_logo.h"

Palette textPalette;
Palette demoPalette;
uint16_t frameCounter = 0;
int16_t angleA = 0;
int16_t angleB = 0;
int16_t angleC = 0;
int16_t fadeFrame = 0;
bool pacedFrames = true;

namespace {

constexpr uint16_t SetupFadeDelayMs = 15;
constexpr uint16_t ClosingFadeDelayMs = 25;
constexpr int16_t AngleStepA = 2;
constexpr int16_t AngleStepB = 3;
constexpr int16_t AngleStepC = 2;
constexpr int16_t FullTurn = 360;
constexpr int EndPageLineStride = EndPageLineWidth + 1;  // with its 0 byte

// Every module's globals as they stand when the program is loaded.
void ResetProgramState() {
  textPalette = {};
  demoPalette = {};
  frameCounter = 0;
  angleA = 0;
  angleB = 0;
  angleC = 0;
  fadeFrame = 0;
  workBuffer = nullptr;
  gradientBuffer = nullptr;
  starField = {};
  dotScroller = {};
  vectorLogo = {};
}

// An angle of a full turn or more starts again at 1, not at 0.
void StepAngle(int16_t& angle, int16_t step) {
  angle = static_cast<int16_t>(angle + step);
  if (angle >= FullTurn) angle = 1;
}

void RunFrameLoop() {
  do {
    RenderFrame();
  } while (ReadKeyboardPort() != EscapeScanCode);
}

[[noreturn]] void CloseIntro() {
  fadeFrame = 1;
  for (;;) {
    RenderFrame();
    FadeStepToward(0, 0, 0);
    if (fadeFrame == FadeOutFrames) break;
    fadeFrame = static_cast<int16_t>(fadeFrame + 1);
  }
  SetVideoMode(VideoModeText);
  BlackPalette();
  PrintEndPage();
  FadeToPalette(textPalette, ClosingFadeDelayMs);
  ExitToDos(0);
}

}  // namespace

void VectorMain() {
  ResetProgramState();
  StartRunTime();
  ResetScroller();
  SetupIntro();
  RunFrameLoop();
  CloseIntro();
}

void SetupIntro() {
  ReadPalette(textPalette);
  FadeOutToBlack(SetupFadeDelayMs);
  SetVideoMode(VideoModeGraphics);
  BlackPalette();
  InitBuffers();
  InitStars();
  BuildDemoPalette();
  ReadPalette(demoPalette);
  BlackPalette();
  SetupLogo();
  SetupScroller();

  // The first picture: no scroller, no step of the counter or the angles. It is presented
  // while the palette is black, so it needs no wait for the retrace.
  UpdateStars();
  DrawLogo();
  PresentBand();
  ClearBand();
  FadeInFromBlack(demoPalette, SetupFadeDelayMs);
}

void RenderFrame() {
  UpdateStars();
  UpdateScroller();
  frameCounter = static_cast<uint16_t>(frameCounter + 1);
  DrawLogo();
  if (pacedFrames) WaitVerticalRetrace();
  PresentBand();
  ClearBand();
  StepAngle(angleA, AngleStepA);
  StepAngle(angleB, AngleStepB);
  StepAngle(angleC, AngleStepC);
}

void PrintEndPage() {
  for (int line = 0; line < EndPageLineCount; ++line)
    WriteConsoleLine(reinterpret_cast<const char*>(EndPageLines + line * EndPageLineStride), true);
  WriteConsoleLine("", true);
  WriteConsoleLine("", true);
}

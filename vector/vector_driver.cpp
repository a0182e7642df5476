// vector's driver. Start-up makes the run time ready, resets the scroller and sets the intro
// up; the frame loop then renders until the keyboard port shows Escape's press code, checked
// after each frame, so at least one frame always runs. The closing sequence plays 63 more
// frames with one palette step toward black after each, then prints the end page in text
// mode on a black palette and fades the start screen's colours back in.
//
// The keyboard is only sampled, never read from its queue: keys typed during the run stay
// for whatever reads the keyboard next.
#include "vector_driver.h"

#include "palette_unit.h"
#include "platform/services.h"

namespace {

constexpr uint16_t SetupFadeDelayMs = 15;
constexpr uint16_t ClosingFadeDelayMs = 25;
constexpr int16_t AngleStepA = 2;
constexpr int16_t AngleStepB = 3;
constexpr int16_t AngleStepC = 2;
constexpr int16_t FullTurn = 360;
constexpr int EndPageLineStride = EndPageLineWidth + 1;  // with its 0 byte

// An angle of a full turn or more starts again at 1, not at 0.
void StepAngle(int16_t& angle, int16_t step) {
  angle = static_cast<int16_t>(angle + step);
  if (angle >= FullTurn) angle = 1;
}

void RunFrameLoop(VectorState& state, const VectorOptions& options) {
  do {
    RenderFrame(state, options);
  } while (ReadKeyboardPort() != EscapeScanCode);
}

[[noreturn]] void CloseIntro(VectorState& state, const VectorOptions& options) {
  state.fadeFrame = 1;
  for (;;) {
    RenderFrame(state, options);
    FadeStepToward(0, 0, 0);
    if (state.fadeFrame == FadeOutFrames) break;
    state.fadeFrame = static_cast<int16_t>(state.fadeFrame + 1);
  }
  SetVideoMode(VideoModeText);
  BlackPalette();
  PrintEndPage();
  FadeToPalette(state.textPalette, ClosingFadeDelayMs);
  ExitToDos(0);
}

}  // namespace

void VectorMain(const VectorOptions& options) {
  VectorState& state = vectorState;
  ResetVectorState(state);
  StartRunTime();
  ResetScroller(state.dotScroller);
  SetupIntro(state);
  RunFrameLoop(state, options);
  CloseIntro(state, options);
}

void SetupIntro(VectorState& state) {
  ReadPalette(state.textPalette);
  FadeOutToBlack(SetupFadeDelayMs);
  SetVideoMode(VideoModeGraphics);
  BlackPalette();
  InitBuffers(state.buffers);
  InitStars(state.starField);
  BuildDemoPalette();
  ReadPalette(state.demoPalette);
  BlackPalette();
  SetupLogo(state.vectorLogo, state.angles);
  SetupScroller(state.dotScroller);

  // The first picture: no scroller, no step of the counter or the angles. It is presented
  // while the palette is black, so it needs no wait for the retrace.
  UpdateStars(state.starField, state.buffers);
  DrawLogo(state.vectorLogo, state.angles, state.buffers);
  PresentBand(state.buffers);
  ClearBand(state.buffers);
  FadeInFromBlack(state.demoPalette, SetupFadeDelayMs);
}

void RenderFrame(VectorState& state, const VectorOptions& options) {
  UpdateStars(state.starField, state.buffers);
  UpdateScroller(state.dotScroller, state.frameCounter, state.buffers);
  state.frameCounter = static_cast<uint16_t>(state.frameCounter + 1);
  DrawLogo(state.vectorLogo, state.angles, state.buffers);
  if (options.pacedFrames) WaitVerticalRetrace();
  PresentBand(state.buffers);
  ClearBand(state.buffers);
  StepAngle(state.angles.angleA, AngleStepA);
  StepAngle(state.angles.angleB, AngleStepB);
  StepAngle(state.angles.angleC, AngleStepC);
}

void PrintEndPage() {
  for (int line = 0; line < EndPageLineCount; ++line)
    WriteConsoleLine(reinterpret_cast<const char*>(EndPageLines + line * EndPageLineStride), true);
  WriteConsoleLine("", true);
  WriteConsoleLine("", true);
}

/*
 * Plays a fixed run through the emulated video memory and DAC, with one retrace wait after each
 * step, so that a test knows which picture belongs to which retrace. The waits add up to 40 + 12 +
 * 21 = 73, which is SubjectRetraces; a wait added here must be counted there too.
 */
#include "record_subject.h"

#include "platform/services.h"

namespace {

constexpr uint8_t Background = 1;
constexpr uint8_t Box = 2;
constexpr int BoxSize = 20;

// Nothing is clipped: the last move has left = 39 * 7 = 273, so the box ends at column 292 of 320.
void DrawBox(uint8_t* screen, int left, uint8_t colour) {
  for (int y = 90; y < 90 + BoxSize; ++y) {
    for (int x = left; x < left + BoxSize; ++x) screen[y * 320 + x] = colour;
  }
}

}  // namespace

void SubjectMain() {
  SetVideoMode(VideoModeGraphics);
  WriteDacEntry(Background, 0, 0, 42);
  WriteDacEntry(Box, 63, 0, 0);
  uint8_t* screen = VideoMemory();
  for (int i = 0; i < 64000; ++i) screen[i] = Background;
  for (uint64_t move = 0; move < SubjectMoves; ++move) {
    const int left = static_cast<int>(move) * 7;
    // The old box goes first, because the new one overlaps it by 13 of its 20 columns.
    if (move > 0) DrawBox(screen, left - 7, Background);
    DrawBox(screen, left, Box);
    WaitVerticalRetrace();
  }
  for (uint64_t still = 0; still < SubjectStill; ++still) WaitVerticalRetrace();
  for (uint64_t step = 1; step <= SubjectFadeSteps; ++step) {
    // Runs from 60 down to exactly 0 at step 21. Blue keeps two thirds of it, as 42 is of 63.
    const auto level = static_cast<uint8_t>(63 - 3 * step);
    WriteDacEntry(Box, level, 0, 0);
    WriteDacEntry(Background, 0, 0, static_cast<uint8_t>(level * 2 / 3));
    WaitVerticalRetrace();
  }
  SetVideoMode(VideoModeText);
  PrintDosString("Recorded.\r\n$");
  ExitToDos(0);
}

/*
 * Draws squares of 40 pixels in colours 0 and 1, polls the keyboard port once before each retrace
 * wait, then leaves through text mode.
 */
#include "standin_program.h"

#include "platform/services.h"

void StandinMain() {
  SetVideoMode(VideoModeGraphics);
  WriteDacEntry(1, 63, 0, 0);
  uint8_t* screen = VideoMemory();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) screen[y * 320 + x] = ((x / 40 + y / 40) % 2) ? 1 : 0;
  }
  for (int frame = 0; frame < 200 && ReadKeyboardPort() != 1; ++frame) WaitVerticalRetrace();
  SetVideoMode(VideoModeText);
  PrintDosString("Stand-in done\r\nC:\\>$");
  ExitToDos(0);
}

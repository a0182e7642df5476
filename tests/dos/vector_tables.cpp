#include "vector_tables.h"

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "vector_driver.h"
#include "vector_logo.h"

void WriteVectorTables(TableWriter write) {
  InitBuffers();
  SetupLogo();
  SetupScroller();
  write(vectorLogo.sinTable, sizeof vectorLogo.sinTable);
  write(vectorLogo.cosTable, sizeof vectorLogo.cosTable);
  write(dotScroller.waveTable, sizeof dotScroller.waveTable);
  for (int16_t angle = 0; angle < 360; ++angle) {
    angleA = angleB = angleC = angle;
    DrawLogo();
    write(vectorLogo.projectedX + 1, LogoPointCount * sizeof(int16_t));
    write(vectorLogo.projectedY + 1, LogoPointCount * sizeof(int16_t));
  }
}

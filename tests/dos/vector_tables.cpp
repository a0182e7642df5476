#include "vector_tables.h"

#include "vector_state.h"

void WriteVectorTables(TableWriter write) {
  // The program's own state object: on DOS the stack is too small for a copy of it.
  VectorState& state = vectorState;
  ResetVectorState(state);
  InitBuffers(state.buffers);
  SetupLogo(state.vectorLogo, state.angles);
  ResetScroller(state.dotScroller);
  SetupScroller(state.dotScroller);
  write(state.vectorLogo.sinTable, sizeof state.vectorLogo.sinTable);
  write(state.vectorLogo.cosTable, sizeof state.vectorLogo.cosTable);
  write(state.dotScroller.waveTable, sizeof state.dotScroller.waveTable);
  for (int16_t angle = 0; angle < 360; ++angle) {
    state.angles = {angle, angle, angle};
    DrawLogo(state.vectorLogo, state.angles, state.buffers);
    write(state.vectorLogo.projectedX + 1, LogoPointCount * sizeof(int16_t));
    write(state.vectorLogo.projectedY + 1, LogoPointCount * sizeof(int16_t));
  }
}

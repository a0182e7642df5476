#include "dot_scroller.h"

DotScrollerState dotScroller;

void ResetScroller() {}
void SetupScroller() {}
void UpdateScroller() {}
uint8_t NextScrollChar(int16_t& cursor) { return static_cast<uint8_t>(cursor); }
void EmitCharacter() {}

#include "vector_state.h"

// All zero as loaded: on DOS it lies in the bss, which takes no room in the executable.
VectorState vectorState;

// The compiler clears it in place: on DOS a copy of the state (11 KB) would not fit on the
// stack (8 KB), which the DOS build's frame-size check would refuse.
void ResetVectorState(VectorState& state) {
  state = {};
}

// vector as a DOS program: the start-up code calls this once the machine is ready. Its
// doubles need a numeric co-processor; its frames keep to the retrace, one each.
#include "vector_driver.h"

extern "C" const uint8_t DosNeedsCoprocessor = 1;

void DosProgramEntry() {
  VectorMain(VectorOptions{.pacedFrames = true});
}

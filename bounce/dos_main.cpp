// bounce as a DOS program: the start-up code calls this once the machine is ready.
#include "bounce_driver.h"

extern "C" const uint8_t DosNeedsCoprocessor = 0;

void DosProgramEntry() {
  BounceMain();
}

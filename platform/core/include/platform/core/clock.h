// Machine time: the clock's facts and its walk are the freestanding platform/machine/clock.h,
// which the DOS test builds take too.
#pragma once

#include "platform/machine/clock.h"

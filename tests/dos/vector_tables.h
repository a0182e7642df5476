// The numbers vector computes for itself, in the order both sides of the DOS check write
// them: the logo's sine and cosine tables and the wave table as set-up leaves them, then
// the logo's projected points (x and y of points 1..59) for every angle triple from
// (0, 0, 0) up to (359, 359, 359), the three angles stepping together by one degree.
#pragma once

#include "platform/types.h"

using TableWriter = void (*)(const void* bytes, uint32_t count);

// Needs a running machine: the logo draws into the buffers it allocates.
void WriteVectorTables(TableWriter write);

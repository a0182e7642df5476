// The sines and cosines that vector's tables are filled from, compiled in as exact doubles
// (see tools/trig_tables): sin and cos of i * LogoPi / 180 for the logo, sin of i * WaveStep
// for the scroller's wave, i = 0..360. Being data, they are the same on every target.
#pragma once

#include "dot_scroller.h"
#include "vector_logo.h"

extern const double logoSinValues[TrigTableSize];
extern const double logoCosValues[TrigTableSize];
extern const double waveSinValues[WaveTableSize];

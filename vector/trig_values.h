// The sines and cosines that vector's tables are filled from, compiled in as exact doubles
// (see tools/trig_tables): sin and cos of i * LogoPi / 180 for the logo, sin of i * WaveStep
// for the scroller's wave, i = 0..360. Being data, they are the same on every target.
#pragma once

inline constexpr int TrigValueCount = 361;

extern const double logoSinValues[TrigValueCount];
extern const double logoCosValues[TrigValueCount];
extern const double waveSinValues[TrigValueCount];

#pragma once

#include <cstdint>

// A program to record: a red box moves across a blue screen, stands still, fades to black
// through the DAC alone, then the program prints a line in text mode and exits with code 0.
// It shows SubjectRetraces retraces' pictures before it exits.
void SubjectMain();

inline constexpr uint64_t SubjectMoves = 40;
inline constexpr uint64_t SubjectStill = 12;
inline constexpr uint64_t SubjectFadeSteps = 21;
inline constexpr uint64_t SubjectRetraces = SubjectMoves + SubjectStill + SubjectFadeSteps;

// The wire-frame logo: a flat outline of 59 points in five closed outlines, centred on its
// bounding box, turned about x, y and z by three angles (the driver steps them) and drawn in
// perspective with 59 lines. The lines take their colours from the gradient buffer, so the
// logo is coloured by screen row.
//
// Every non-integer value is a double, and each becomes an integer by rounding to nearest
// with a half going to the even neighbour.
#pragma once

#include "frame_buffers.h"
#include "platform/types.h"

inline constexpr int LogoPointCount = 59;      // points 1..59 are used
inline constexpr int LogoPointCapacity = 100;  // room for points 1..100
inline constexpr int LogoOutlineCount = 5;
inline constexpr int TrigTableSize = 361;  // whole degrees 0..360

inline constexpr double LogoPi = 3.14159;  // stands for pi, so sin 180 deg is not quite 0
inline constexpr double LogoDepthOffset = 260;
inline constexpr double LogoDepthDivisor = 320;
inline constexpr double LogoXDivisor = 1.5;
inline constexpr double LogoYDivisor = 2;
inline constexpr int16_t LogoOriginX = 160;
inline constexpr int16_t LogoOriginY = 100;

struct LogoPoint {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
};

// A closed outline: lines first -> first + 1 -> ... -> last -> first.
struct LogoOutline {
  int16_t first = 0;
  int16_t last = 0;
};

inline constexpr LogoOutline LogoOutlines[LogoOutlineCount] = {
    {1, 20}, {21, 31}, {32, 36}, {37, 41}, {42, 59}};

// The turns about the x, y and z axes, in whole degrees 0..359 whenever DrawLogo reads them.
struct LogoAngles {
  int16_t angleA = 0;
  int16_t angleB = 0;
  int16_t angleC = 0;
};

struct VectorLogoState {
  LogoPoint logoPoints[LogoPointCapacity + 1] = {};  // numbered from 1; centred by SetupLogo
  int16_t logoCentreX = 0;
  int16_t logoCentreY = 0;
  double sinTable[TrigTableSize] = {};
  double cosTable[TrigTableSize] = {};
  double rotation[3][3] = {};  // rotation[0][0] is R11; rebuilt by every DrawLogo
  int16_t projectedX[LogoPointCapacity + 1] = {};
  int16_t projectedY[LogoPointCapacity + 1] = {};
};

// Loads and centres the outline, sets the angles to (180, 0, 0) and fills the tables.
void SetupLogo(VectorLogoState& vectorLogo, LogoAngles& angles);
// Rotates and projects every point by the angles and draws the outlines into workBuffer.
void DrawLogo(VectorLogoState& vectorLogo, const LogoAngles& angles, const FrameBuffers& buffers);

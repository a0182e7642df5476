#include "vector_logo.h"

#include "round_half_even.h"
#include "trig_values.h"

static_assert(TrigTableSize == TrigValueCount);

// The outline as drawn, from assets/logo_outline.txt: x and y of points 1..59 in turn.
extern const unsigned short logoOutline[2 * LogoPointCount];

namespace {

int16_t Round(double value) {
  return static_cast<int16_t>(RoundHalfEven(value));
}

// The projection's factors when the depth is divided out last: the column is
// ColumnScale * xr / (zr + 260), the row RowScale * yr / (zr + 260).
constexpr double ColumnScale = LogoDepthDivisor / LogoXDivisor;
constexpr double RowScale = LogoDepthDivisor / LogoYDivisor;
constexpr double NearHalf = 1e-9;

// Whether `value`, which rounds to `rounded`, lies so near a half that an estimate of it
// might round the other way.
bool NearAHalf(double value, int32_t rounded) {
  const double apart = value - rounded;
  return apart > 0.5 - NearHalf || apart < NearHalf - 0.5;
}

}  // namespace

void SetupLogo(VectorLogoState& vectorLogo, LogoAngles& angles) {
  LogoPoint* points = vectorLogo.logoPoints;
  for (int i = 1; i <= LogoPointCount; ++i)
    points[i] = {static_cast<int16_t>(logoOutline[2 * (i - 1)]),
                 static_cast<int16_t>(logoOutline[2 * (i - 1) + 1]), 0};

  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t minX = 320;
  int16_t minY = 256;
  for (int i = 1; i <= LogoPointCount; ++i) {
    if (points[i].x < minX) minX = points[i].x;
    if (points[i].x > maxX) maxX = points[i].x;
    if (points[i].y < minY) minY = points[i].y;
    if (points[i].y > maxY) maxY = points[i].y;
  }
  // Summed as integers, halved as doubles: 58.5 rounds to 58.
  vectorLogo.logoCentreX = Round((maxX + minX) / 2.0);
  vectorLogo.logoCentreY = Round((maxY + minY) / 2.0);
  for (int i = 1; i <= LogoPointCount; ++i) {
    points[i].x = static_cast<int16_t>(points[i].x - vectorLogo.logoCentreX);
    points[i].y = static_cast<int16_t>(points[i].y - vectorLogo.logoCentreY);
  }

  // 180 about x turns the outline over: its y grows upward, the screen's downward.
  angles.angleA = 180;
  angles.angleB = 0;
  angles.angleC = 0;

  // sin and cos of i * LogoPi / 180.
  for (int i = 0; i < TrigTableSize; ++i) {
    vectorLogo.sinTable[i] = logoSinValues[i];
    vectorLogo.cosTable[i] = logoCosValues[i];
  }
}

void DrawLogo(VectorLogoState& vectorLogo, const LogoAngles& angles, const FrameBuffers& buffers) {
  const double sA = vectorLogo.sinTable[angles.angleA];
  const double cA = vectorLogo.cosTable[angles.angleA];
  const double sB = vectorLogo.sinTable[angles.angleB];
  const double cB = vectorLogo.cosTable[angles.angleB];
  const double sC = vectorLogo.sinTable[angles.angleC];
  const double cC = vectorLogo.cosTable[angles.angleC];

  // Rx(angleA) * Ry(angleB) * Rz(angleC): each point turns about z, then y, then x. The
  // products are formed left to right, as written.
  double(&r)[3][3] = vectorLogo.rotation;
  r[0][0] = cC * cB;
  r[0][1] = -sC * cB;
  r[0][2] = sB;
  r[1][0] = sC * cA + cC * sB * sA;
  r[1][1] = cC * cA - sC * sB * sA;
  r[1][2] = -cB * sA;
  r[2][0] = sC * sA - cC * sB * cA;
  r[2][1] = cC * sA + sC * sB * cA;
  r[2][2] = cB * cA;

  const LogoPoint* points = vectorLogo.logoPoints;
  for (int i = 1; i <= LogoPointCount; ++i) {
    const double x = points[i].x;
    const double y = points[i].y;
    const double z = points[i].z;
    const double zr = x * r[2][0] + y * r[2][1] + z * r[2][2];
    const double xr = x * r[0][0] + y * r[0][1] + z * r[0][2];
    const double yr = x * r[1][0] + y * r[1][1] + z * r[1][2];
    const double depth = zr + LogoDepthOffset;

    // One division instead of four: the column and row estimated through the reciprocal of
    // the depth lie within 1e-12 of the stated ones (under 300 in size, each a few roundings
    // of relative size 2^-53 from the same real number), so both round alike unless the
    // estimate lies within NearHalf of a half; there the stated arithmetic decides.
    const double reciprocal = 1 / depth;
    const double column = xr * reciprocal * ColumnScale;
    const double row = yr * reciprocal * RowScale;
    int32_t roundedColumn = RoundHalfEvenToInt(column);
    int32_t roundedRow = RoundHalfEvenToInt(row);
    if (NearAHalf(column, roundedColumn) || NearAHalf(row, roundedRow)) {
      const double d = depth / LogoDepthDivisor;
      roundedColumn = RoundHalfEvenToInt((xr / d) / LogoXDivisor);
      roundedRow = RoundHalfEvenToInt(yr / (LogoYDivisor * d));
    }
    vectorLogo.projectedX[i] = static_cast<int16_t>(roundedColumn + LogoOriginX);
    vectorLogo.projectedY[i] = static_cast<int16_t>(roundedRow + LogoOriginY);
  }

  const int16_t* px = vectorLogo.projectedX;
  const int16_t* py = vectorLogo.projectedY;
  for (const LogoOutline& outline : LogoOutlines) {
    for (int k = outline.first; k < outline.last; ++k)
      DrawLine(buffers, px[k], py[k], px[k + 1], py[k + 1]);
    DrawLine(buffers, px[outline.last], py[outline.last], px[outline.first], py[outline.first]);
  }
}

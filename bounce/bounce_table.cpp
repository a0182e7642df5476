// The bounce table is computed while the program is compiled. Entry i is the nearest integer
// to 135 - (130 - 2 theta) |cos theta| with theta = i pi / 64, in double precision, except
// four entries that hold one step more or less. The height 130 - 2 theta shrinks by 2 pi
// rows a bounce.
#include "bounce_table.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr uint16_t StepsPerHalfTurn = 64;  // theta advances by pi / 64 per entry

// cos x for 0 <= x <= pi / 2, by its Taylor series (the library's cosine cannot be used in
// a constant expression). Eleven terms leave an error far below a unit in the last place.
constexpr double CosineOfSmallAngle(double x) {
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 11; ++n) {
    term = -term * x * x / ((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// |cos(i pi / 64)|: |cos| repeats every 64 steps and mirrors about step 32.
constexpr double AbsCosineOfStep(uint16_t index) {
  int step = index % StepsPerHalfTurn;
  if (step > StepsPerHalfTurn / 2) step = StepsPerHalfTurn - step;
  return CosineOfSmallAngle(step * Pi / StepsPerHalfTurn);
}

constexpr uint8_t BounceRule(uint16_t index) {
  const double theta = index * Pi / StepsPerHalfTurn;
  const double row = BounceFloorRow - (130.0 - 2.0 * theta) * AbsCosineOfStep(index);
  // Every row is positive, so adding a half and truncating rounds to the nearest integer.
  return static_cast<uint8_t>(row + 0.5);
}

struct TableException {
  uint16_t index = 0;
  uint8_t row = 0;
};

// The entries that differ from the rule by one step.
constexpr TableException Exceptions[] = {{281, 101}, {722, 98}, {1032, 109}, {1260, 131}};

constexpr BounceTable MakeBounceTable() {
  BounceTable table{};
  for (uint16_t i = 0; i < BounceTableSize; ++i) table.entries[i] = BounceRule(i);
  for (const TableException& exception : Exceptions) table.entries[exception.index] = exception.row;
  return table;
}

}  // namespace

constexpr BounceTable bounceTable = MakeBounceTable();

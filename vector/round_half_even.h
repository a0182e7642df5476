// Rounding to the nearest integer with an exact half going to the even neighbour (58.5 gives
// 58, 59.5 gives 60, -2.5 gives -2), by the program's own arithmetic rather than a library
// call, so that it is the same on every target.
#pragma once

#include "platform/types.h"

// From 2^52 on every double is a whole number. Below it, adding 2^52 leaves no bits for a
// fraction, so the addition itself rounds, to nearest and a half to even as IEEE arithmetic
// does; taking 2^52 away again is exact.
inline double RoundHalfEven(double value) {
  constexpr double WholeFrom = 4503599627370496.0;  // 2^52
  if (value >= 0) return value < WholeFrom ? (value + WholeFrom) - WholeFrom : value;
  return value > -WholeFrom ? (value - WholeFrom) + WholeFrom : value;
}

// The same rounding straight to a 32-bit integer, for values whose nearest integer is one,
// without a branch or a conversion: 1.5 * 2^52 + value lies between 2^52 and 2^53 for them,
// where the doubles are the whole numbers, so the addition rounds value (1.5 * 2^52 is even,
// so a half still goes to the even neighbour), and the low 32 bits of the sum's significand
// hold the result in two's complement.
inline int32_t RoundHalfEvenToInt(double value) {
  constexpr double Shift = 6755399441055744.0;  // 1.5 * 2^52
  const double shifted = value + Shift;
  return static_cast<int32_t>(static_cast<uint32_t>(__builtin_bit_cast(uint64_t, shifted)));
}

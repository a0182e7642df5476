// Rounding to the nearest integer with an exact half going to the even neighbour (58.5 gives
// 58, 59.5 gives 60, -2.5 gives -2), by the program's own arithmetic rather than a library
// call, so that it is the same on every target.
#pragma once

// From 2^52 on every double is a whole number. Below it, adding 2^52 leaves no bits for a
// fraction, so the addition itself rounds, to nearest and a half to even as IEEE arithmetic
// does; taking 2^52 away again is exact.
inline double RoundHalfEven(double value) {
  constexpr double WholeFrom = 4503599627370496.0;  // 2^52
  if (value >= 0) return value < WholeFrom ? (value + WholeFrom) - WholeFrom : value;
  return value > -WholeFrom ? (value - WholeFrom) + WholeFrom : value;
}

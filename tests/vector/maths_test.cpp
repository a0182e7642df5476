// vector's own maths: the compiled-in sines and cosines are bit for bit what this machine's
// maths library gives for the same arguments, and the program's rounding is the library's
// round-to-nearest-even.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dot_scroller.h"
#include "round_half_even.h"
#include "trig_values.h"
#include "vector_logo.h"

namespace {

uint64_t Bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Read at run time, so that the library computes the sines, not the compiler.
volatile double logoPi = LogoPi;
volatile double waveStep = WaveStep;

TEST(VectorMaths, CompiledSinesAndCosinesAreThoseOfTheMathsLibrary) {
  for (int i = 0; i < TrigTableSize; ++i) {
    EXPECT_EQ(Bits(logoSinValues[i]), Bits(std::sin(i * logoPi / 180))) << "sin, degree " << i;
    EXPECT_EQ(Bits(logoCosValues[i]), Bits(std::cos(i * logoPi / 180))) << "cos, degree " << i;
  }
  for (int i = 0; i < WaveTableSize; ++i)
    EXPECT_EQ(Bits(waveSinValues[i]), Bits(std::sin(i * waveStep))) << "wave, column " << i;
}

bool FitsInt32(double whole) {
  return whole >= -2147483648.0 && whole <= 2147483647.0;
}

TEST(VectorMaths, RoundingTakesAnExactHalfToTheEvenNeighbour) {
  const struct {
    double value;
    double rounded;
  } cases[] = {
      {58.5, 58},
      {59.5, 60},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-58.5, -58},
      {0.49999999999999994, 0},  // the double just below a half
      {1.4999999999999998, 1},
      {-0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {123.25, 123},
      {-123.75, -124},
      {0, 0},
      {4503599627370495.5, 4503599627370496},  // 2^52 - 0.5: a half, to even
      {4503599627370497.0, 4503599627370497},  // from 2^52 on, whole already
      {-4503599627370497.0, -4503599627370497},
      {1e300, 1e300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    if (FitsInt32(c.rounded)) {
      EXPECT_EQ(RoundHalfEvenToInt(c.value), c.rounded) << c.value;
    }
  }
}

TEST(VectorMaths, RoundingEqualsTheLibrarysNearestEven) {
  std::vector<double> values;
  for (int k = -2000; k <= 2000; ++k) {
    const double half = k + 0.5;
    values.push_back(half);
    values.push_back(std::nextafter(half, -INFINITY));
    values.push_back(std::nextafter(half, INFINITY));
  }
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> small(-400, 400);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(small(random));
    values.push_back(std::ldexp(small(random), exponent(random)));
  }
  for (const double big : {2147483647.0, 2147483646.5, -2147483648.0, -2147483648.5})
    values.push_back(big);
  for (const double value : values) {
    ASSERT_EQ(RoundHalfEven(value), std::nearbyint(value)) << std::hexfloat << value;
    if (FitsInt32(std::nearbyint(value))) {
      ASSERT_EQ(RoundHalfEvenToInt(value), std::nearbyint(value)) << std::hexfloat << value;
    }
  }
}

}  // namespace

// The wire-frame logo: the centred outline, the tables, the projection at known angles and
// the outlines drawn from it.
#include "vector_logo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "layer_test_support.h"

namespace {

struct Angles {
  int16_t a, b, c;
};

class VectorLogo : public testing::Test {
 protected:
  void SetUp() override { SetupLogo(logo_, angles_); }
  void DrawAt(Angles angles) {
    angles_ = {angles.a, angles.b, angles.c};
    DrawLogo(logo_, angles_, buffers_.Frame());
  }
  VectorLogoState logo_{};
  LogoAngles angles_{};
  layers_test::TestBuffers buffers_;
};

TEST_F(VectorLogo, SetupCentresTheOutlineAndSetsTheStartAngles) {
  EXPECT_EQ(logo_.logoCentreX, 143);
  EXPECT_EQ(logo_.logoCentreY, 58);  // 58.5 goes to the even neighbour
  struct Point {
    int index, x, y;
  };
  for (const Point& p : {Point{1, -50, 21}, Point{6, -135, -34}, Point{53, 137, -13}}) {
    EXPECT_EQ(logo_.logoPoints[p.index].x, p.x) << p.index;
    EXPECT_EQ(logo_.logoPoints[p.index].y, p.y) << p.index;
    EXPECT_EQ(logo_.logoPoints[p.index].z, 0) << p.index;
  }
  EXPECT_EQ(angles_.angleA, 180);
  EXPECT_EQ(angles_.angleB, 0);
  EXPECT_EQ(angles_.angleC, 0);
}

TEST_F(VectorLogo, TablesUseTheShortPi) {
  EXPECT_EQ(logo_.sinTable[0], 0.0);
  EXPECT_EQ(logo_.cosTable[0], 1.0);
  EXPECT_NEAR(logo_.sinTable[180], 2.6536e-6, 1e-10);
  EXPECT_NEAR(logo_.cosTable[90], 1.3268e-6, 1e-10);
  EXPECT_NEAR(logo_.cosTable[180], -0.9999999999965, 1e-13);
  EXPECT_NE(logo_.cosTable[180], -1.0);
}

TEST_F(VectorLogo, ProjectsTheCheckPoints) {
  struct Case {
    Angles angles;
    int point, x, y;
  };
  const Case cases[] = {
      {{180, 0, 0}, 1, 119, 87},   {{180, 0, 0}, 5, 48, 86},    {{180, 0, 0}, 50, 231, 133},
      {{180, 0, 0}, 53, 272, 108}, {{182, 3, 2}, 1, 118, 88},   {{182, 3, 2}, 5, 44, 89},
      {{182, 3, 2}, 50, 230, 130}, {{182, 3, 2}, 53, 269, 105},
  };
  for (const Case& c : cases) {
    DrawAt(c.angles);
    EXPECT_EQ(logo_.projectedX[c.point], c.x) << c.angles.a << " point " << c.point;
    EXPECT_EQ(logo_.projectedY[c.point], c.y) << c.angles.a << " point " << c.point;
  }
}

TEST_F(VectorLogo, SpanAtTheStartAndEdgeOnAtLoopFrameThirty) {
  DrawAt({180, 0, 0});
  const int16_t* px = logo_.projectedX + 1;
  const int16_t* py = logo_.projectedY + 1;
  EXPECT_EQ(*std::min_element(px, px + LogoPointCount), 48);
  EXPECT_EQ(*std::max_element(px, px + LogoPointCount), 272);
  EXPECT_EQ(*std::min_element(py, py + LogoPointCount), 66);
  EXPECT_EQ(*std::max_element(py, py + LogoPointCount), 133);
  // Upright: the top of the lettering (large y in the outline) is at the top of the screen.
  EXPECT_LT(logo_.projectedY[3], logo_.projectedY[7]);

  DrawAt({240, 90, 60});
  for (int i = 1; i <= LogoPointCount; ++i) {
    EXPECT_EQ(logo_.projectedX[i], 160) << i;
    EXPECT_GE(logo_.projectedY[i], 1) << i;
    EXPECT_LE(logo_.projectedY[i], 176) << i;
  }
}

TEST_F(VectorLogo, LinesPassEveryVertexInTheColourOfItsRow) {
  DrawAt({180, 0, 0});
  for (int i = 1; i <= LogoPointCount; ++i) {
    const int x = logo_.projectedX[i];
    const int y = logo_.projectedY[i];
    EXPECT_EQ(buffers_.At(x, y), y) << "vertex " << i;
  }
  // Nothing but the outline: every lit pixel has its row's colour.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (buffers_.At(x, y) != 0) {
        ASSERT_EQ(buffers_.At(x, y), y) << x << "," << y;
      }
    }
  }
}

TEST_F(VectorLogo, RowTwoHundredVertexStaysInsideTheBuffers) {
  // The angles of loop frames 150 and 151, where point 53 comes out on row 200.
  for (const Angles angles : {Angles{121, 91, 300}, Angles{123, 94, 302}}) {
    buffers_.Clear();
    DrawAt(angles);
    EXPECT_EQ(logo_.projectedY[53], 200) << angles.a;
    EXPECT_TRUE(buffers_.GuardIntact()) << angles.a;
  }
}

// The projection as stated, step by step, rounded by the maths library.
void StatedProjection(const VectorLogoState& logo, int point, int16_t& column, int16_t& row) {
  const double(&r)[3][3] = logo.rotation;
  const double x = logo.logoPoints[point].x, y = logo.logoPoints[point].y,
               z = logo.logoPoints[point].z;
  const double zr = x * r[2][0] + y * r[2][1] + z * r[2][2];
  const double d = (zr + 260) / 320;
  const double xr = x * r[0][0] + y * r[0][1] + z * r[0][2];
  const double yr = x * r[1][0] + y * r[1][1] + z * r[1][2];
  column = static_cast<int16_t>(std::nearbyint((xr / d) / 1.5) + 160);
  row = static_cast<int16_t>(std::nearbyint(yr / (2 * d)) + 100);
}

TEST_F(VectorLogo, ProjectionIsTheStatedArithmeticAtEveryAngle) {
  for (int16_t a = 0; a < 360; ++a) {
    for (const Angles angles : {Angles{a, a, a}, Angles{a, static_cast<int16_t>((a * 7) % 360),
                                                        static_cast<int16_t>((a * 13) % 360)}}) {
      DrawAt(angles);
      for (int i = 1; i <= LogoPointCount; ++i) {
        int16_t column = 0, row = 0;
        StatedProjection(logo_, i, column, row);
        ASSERT_EQ(logo_.projectedX[i], column) << angles.a << "," << angles.b << "," << angles.c;
        ASSERT_EQ(logo_.projectedY[i], row) << angles.a << "," << angles.b << "," << angles.c;
      }
    }
  }
}

TEST_F(VectorLogo, ProjectionExactlyOnAHalfGoesToTheEvenRow) {
  // Unturned (sin 0 = 0, cos 0 = 1), so zr = z and yr = y: at depth 260 + 60 the row is
  // exactly y / 2, a half for every odd y, where an estimate through the inexact reciprocal
  // of the depth lands beside it for some (y = -121: -60.50000000000001).
  for (int i = 1; i <= LogoPointCount; ++i)
    logo_.logoPoints[i] = {0, static_cast<int16_t>(-127 + 2 * (i - 1)), 60};
  DrawAt({0, 0, 0});
  for (int i = 1; i <= LogoPointCount; ++i) {
    const int y = logo_.logoPoints[i].y;
    EXPECT_EQ(logo_.projectedY[i], 100 + std::nearbyint(y / 2.0)) << "y " << y;
    EXPECT_EQ(logo_.projectedX[i], 160) << "y " << y;
  }
}

}  // namespace

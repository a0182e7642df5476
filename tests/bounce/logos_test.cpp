// Where the logo routines write: exactly the opaque pixels of each image, one row below and
// one column right of the origin that the bounce table gives, for every row a logo can have.
#include "logos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "bounce_state.h"
#include "bounce_table.h"
#include "logo_images.h"

namespace {

struct Logo {
  const char* name;
  void (*draw)();
  uint16_t* index;
  const unsigned char* image;
  int originColumn;
};

// Draws the logo over two different fills: a pixel was written if it differs from the
// fill in either, so writes of the fill colour itself are seen too.
std::array<int, FrameBufferBytes> Written(const Logo& logo) {
  std::array<int, FrameBufferBytes> written;
  written.fill(-1);
  for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
    std::memset(backBuffer.pixels, fill, FrameBufferBytes);
    logo.draw();
    for (int i = 0; i < FrameBufferBytes; ++i) {
      if (backBuffer.pixels[i] != fill) written[static_cast<size_t>(i)] = backBuffer.pixels[i];
    }
  }
  return written;
}

TEST(Logos, WriteExactlyTheirOpaquePixelsBelowAndRightOfTheOrigin) {
  LoadInitialState();
  const Logo logos[] = {
      {"A", &DrawLogoA, &bounce.logoAIndex, logoAImage, LogoAOriginColumn},
      {"B", &DrawLogoB, &bounce.logoBIndex, logoBImage, LogoBOriginColumn},
  };
  std::set<int> columnsOf[2];
  for (int which = 0; which < 2; ++which) {
    const Logo& logo = logos[which];
    int opaque = 0;
    for (int i = 0; i < LogoWidth * LogoHeight; ++i) opaque += logo.image[i] != 0;
    ASSERT_GT(opaque, 0) << logo.name;
    // One index for every row the table holds.
    std::set<int> rowsDone;
    for (uint16_t index = 0; index < BounceTableSize; ++index) {
      const int row = bounceTable[index];
      if (!rowsDone.insert(row).second) continue;
      SCOPED_TRACE(std::string("logo ") + logo.name + " at row " + std::to_string(row));
      *logo.index = index;
      const auto written = Written(logo);
      EXPECT_EQ(*logo.index, index);  // the driver alone advances the indices
      std::array<int, FrameBufferBytes> expected;
      expected.fill(-1);
      for (int v = 0; v < LogoHeight; ++v) {
        for (int u = 0; u < LogoWidth; ++u) {
          const unsigned char colour = logo.image[v * LogoWidth + u];
          const int offset = row * 320 + logo.originColumn + (v + 1) * 320 + (u + 1);
          if (colour != 0) expected[static_cast<size_t>(offset)] = colour;
        }
      }
      ASSERT_EQ(written, expected);
      for (int i = 0; i < FrameBufferBytes; ++i) {
        if (written[static_cast<size_t>(i)] < 0) continue;
        const int y = i / 320;
        const int x = i % 320;
        EXPECT_NE(written[static_cast<size_t>(i)], 0);
        EXPECT_GE(y, 6);
        EXPECT_LE(y, 191);
        EXPECT_GT(y, row);
        EXPECT_GT(x, logo.originColumn);
        columnsOf[which].insert(x);
      }
    }
  }
  EXPECT_GE(*columnsOf[0].begin(), 43);
  EXPECT_LE(*columnsOf[0].rbegin(), 109);
  EXPECT_GE(*columnsOf[1].begin(), 204);
  EXPECT_LE(*columnsOf[1].rbegin(), 270);
  std::vector<int> shared;
  std::set_intersection(columnsOf[0].begin(), columnsOf[0].end(), columnsOf[1].begin(),
                        columnsOf[1].end(), std::back_inserter(shared));
  EXPECT_TRUE(shared.empty());
}

}  // namespace

// What the screen shows while bounce plays: each presented frame is the picture with both
// logos over it at their rows, composed from scratch; nothing of the back buffer's earlier
// content shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "bounce_assets.h"
#include "bounce_run.h"
#include "bounce_table.h"
#include "logo_images.h"
#include "logos.h"

namespace {

FrameBuffer ExpectedFrame(int rowA, int rowB) {
  FrameBuffer frame;
  std::copy(picture, picture + FrameBufferBytes, frame.pixels);
  const struct {
    const unsigned char* image;
    int originColumn;
    int row;
  } logos[] = {{logoAImage, LogoAOriginColumn, rowA}, {logoBImage, LogoBOriginColumn, rowB}};
  for (const auto& logo : logos) {
    for (int v = 0; v < LogoHeight; ++v) {
      for (int u = 0; u < LogoWidth; ++u) {
        const unsigned char colour = logo.image[v * LogoWidth + u];
        if (colour != 0)
          frame.pixels[(logo.row + 1 + v) * 320 + logo.originColumn + 1 + u] = colour;
      }
    }
  }
  return frame;
}

TEST(FrameComposition, EachPresentedFrameIsThePictureWithBothLogos) {
  // Frame n is presented at retrace n + 1 and seen from retrace n + 2 on; after a key in
  // frame 1, frame n is presented at retrace 2n.
  struct Case {
    uint64_t retrace;
    int frame;
    bool keyInFrameOne;
  };
  const Case cases[] = {{3, 1, false},       {4, 2, false}, {34, 32, false}, {600, 598, false},
                        {1197, 1195, false}, {5, 2, true},  {69, 34, true}};
  for (const bool keyInFrameOne : {false, true}) {
    std::map<uint64_t, FrameBuffer> shown;
    const BounceRun run = RunBounce(
        keyInFrameOne ? std::vector<pc::ScriptedKey>{Tap("space", 2)}
                      : std::vector<pc::ScriptedKey>{},
        [&](const pc::DisplayState& display, uint64_t retrace) {
          for (const Case& c : cases) {
            if (c.retrace == retrace && c.keyInFrameOne == keyInFrameOne)
              shown[retrace] = display.video;
          }
          // Before the first frame is presented the mode set's blank screen shows.
          if (retrace <= 2) {
            EXPECT_TRUE(std::all_of(display.video.pixels, display.video.pixels + FrameBufferBytes,
                                    [](uint8_t p) { return p == 0; }));
          }
        });
    EXPECT_EQ(run.result.exitCode, 0);
    for (const Case& c : cases) {
      if (c.keyInFrameOne != keyInFrameOne) continue;
      SCOPED_TRACE("frame " + std::to_string(c.frame) + " at retrace " + std::to_string(c.retrace));
      ASSERT_EQ(shown.count(c.retrace), 1u);
      const int rowA = bounceTable[static_cast<uint16_t>(20 + c.frame - 1)];
      const int rowB = bounceTable[static_cast<uint16_t>(c.frame - 1)];
      if (c.frame == 1) {
        EXPECT_EQ(rowA, 64);
        EXPECT_EQ(rowB, 5);
      }
      EXPECT_TRUE(std::equal(shown[c.retrace].pixels, shown[c.retrace].pixels + FrameBufferBytes,
                             ExpectedFrame(rowA, rowB).pixels));
    }
  }
}

}  // namespace

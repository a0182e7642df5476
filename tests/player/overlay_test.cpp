// The viewer's display fitted into an output: lines wrapped at their spaces under their text,
// nothing lost, and the box whole inside every output from the smallest window on.
#include "platform/player/overlay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/player/key_bindings.h"

namespace pc::player {
namespace {

std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

TEST(Overlay, LinesWrapUnderTheirTextAndKeepEveryWord) {
  const std::vector<std::string> lines = {
      "F7, F8           slower, faster: 1/4x, 1/2x, 1x, 2x, 4x, max",
      "press a key to close the window",
      "short",
      "saved a/very/long/folder/name/bounce-0001.png",
  };
  const std::vector<std::string> wrapped = WrapOverlayLines(lines, 30);
  const std::vector<std::string> expected = {
      "F7, F8           slower,",
      "                 faster: 1/4x,",
      "                 1/2x, 1x, 2x,",
      "                 4x, max",
      "press a key to close the",
      "  window",
      "short",
      "saved",
      "  a/very/long/folder/name/boun",
      "  ce-0001.png",
  };
  EXPECT_EQ(wrapped, expected);
  EXPECT_EQ(WrapOverlayLines(lines, 80), lines);
}

// F1's whole help with a program's long key text, as the viewer puts it together.
std::vector<std::string> Help() {
  std::vector<std::string> lines = {"Playing  r12345  176.14 s  1/4x", "integer 4:3 (5x6)  CRT", "",
                                    "Keys of the program:"};
  lines.push_back(
      "Escape           ends the animation: 63 more frames fade to black, then the closing page "
      "fades in. No other key does anything, and without Escape the animation runs for ever. "
      "vector looks at the keyboard once a frame from about retrace 135 on, so an Escape tapped "
      "earlier is missed, as on DOS.");
  lines.emplace_back("");
  lines.emplace_back("Keys of the viewer (they never reach the program):");
  for (const KeyHelpLine& help : KeyHelp()) {
    lines.push_back(help.keys + std::string(17 - help.keys.size(), ' ') + help.does);
  }
  return lines;
}

TEST(Overlay, TheBoxIsWholeInsideEveryOutput) {
  struct Case {
    Size window;
    bool large;  // the 8x16 glyphs, at the output's own scale
  };
  const Case cases[] = {
      {{320, 240}, false},  {{320, 200}, false},  {{400, 300}, false},  {{640, 480}, false},
      {{960, 720}, true},   {{1280, 720}, true},  {{1600, 1200}, true}, {{3840, 2160}, true},
      {{2000, 300}, false}, {{320, 1200}, false},
  };
  const std::vector<std::string> help = Help();
  const std::vector<std::string> words = Words(help);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    const OverlayImage image = FitOverlay(help, c.window);
    ASSERT_GT(image.size.width, 0);
    ASSERT_EQ(image.pixels.size(),
              static_cast<size_t>(image.size.width) * static_cast<size_t>(image.size.height));
    for (const OverlayCorner corner : {OverlayCorner::TopLeft, OverlayCorner::BottomLeft}) {
      const Rect place = OverlayPlace(image.size, c.window, corner);
      EXPECT_EQ(place.width, image.size.width);
      EXPECT_EQ(place.height, image.size.height);
      EXPECT_GE(place.x, 1);
      EXPECT_GE(place.y, 1);
      EXPECT_LT(place.x + place.width, c.window.width);
      EXPECT_LT(place.y + place.height, c.window.height);
    }
    if (c.large) {
      // Whole rows of 8x16 glyphs (18 pixels a row at scale 1), none made smaller.
      const int scale = OverlayScale(c.window);
      EXPECT_EQ((image.size.height + 2 * scale - 12 * scale) % (18 * scale), 0);
    }
  }
  // A line too long for the smallest window is wrapped, not cut.
  EXPECT_EQ(Words(WrapOverlayLines(help, 36)), words);
  EXPECT_TRUE(FitOverlay({}, {960, 720}).pixels.empty());
  EXPECT_TRUE(FitOverlay(help, {10, 10}).pixels.empty());
}

}  // namespace
}  // namespace pc::player

// Where the picture goes in the window and how the processor's scaler fills it.
#include "window/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "window/crt_look.h"
#include "window/picture_scaler.h"
#include "window/pixels.h"

namespace pc::window {
namespace {

TEST(Scaling, LetterboxIsTheLargestCentred4By3Rectangle) {
  const struct {
    Size output;
    Rect box;
  } cases[] = {
      {{960, 720}, {0, 0, 960, 720}},       {{1280, 720}, {160, 0, 960, 720}},
      {{1920, 1080}, {240, 0, 1440, 1080}}, {{800, 800}, {0, 100, 800, 600}},
      {{1366, 768}, {171, 0, 1024, 768}},   {{321, 240}, {0, 0, 320, 240}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LetterboxRect(c.output), c.box) << c.output.width << "x" << c.output.height;
  }
}

TEST(Scaling, WholeFactorsPerAxisThatFitTheBox) {
  const struct {
    Size picture;
    Size box;
    Size scaled;
  } cases[] = {
      {{320, 200}, {960, 720}, {960, 600}},  // 3 x 3, then 1.2 times as high
      {{320, 200}, {1440, 1080}, {1280, 1000}},
      {{320, 200}, {1600, 1200}, {1600, 1200}},  // 5 x 6 fill a 1600x1200 box exactly
      {{720, 400}, {960, 720}, {720, 400}},
      {{720, 400}, {1440, 1080}, {1440, 800}},
      {{720, 400}, {320, 240}, {720, 400}},  // never below the picture's own size
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntegerScaledSize(c.picture, c.box), c.scaled)
        << c.picture.width << "x" << c.picture.height << " in " << c.box.width << "x"
        << c.box.height;
  }
}

// Integer scaling keeps 4:3 with whole factors where they fit (5x6 for the graphics mode,
// as screenshots are), and where they do not says what it shows instead.
TEST(Scaling, IntegerAt4By3KeepsTheShapeOrSaysWhatItShows) {
  struct Case {
    Size picture, output;
    Aspect aspect;
    Rect box;
    std::string said;
  };
  const Case cases[] = {
      {{320, 200}, {1600, 1200}, Aspect::Monitor, {0, 0, 1600, 1200}, "integer  4:3"},
      {{320, 200}, {1920, 1440}, Aspect::Monitor, {160, 120, 1600, 1200}, "integer  4:3"},
      {{320, 200}, {3200, 2400}, Aspect::Monitor, {0, 0, 3200, 2400}, "integer  4:3"},
      {{320, 200},
       {960, 720},
       Aspect::Monitor,
       {0, 60, 960, 600},
       "integer 3x3 960x600, not 4:3 (that from 1600x1200)"},
      {{720, 400},
       {1920, 1440},
       Aspect::Monitor,
       {240, 120, 1440, 1200},
       "integer 2x3 1440x1200, not 4:3 (that from 14400x10800)"},
      {{320, 200}, {960, 720}, Aspect::Square, {0, 60, 960, 600}, "integer  1:1"},
      {{320, 200}, {200, 150}, Aspect::Monitor, {0, 0, 200, 150}, "integer  4:3"},
  };
  for (const Case& c : cases) {
    const std::string label =
        std::to_string(c.output.width) + "x" + std::to_string(c.output.height);
    EXPECT_EQ(PictureRect(c.picture, c.output, Scaling::Integer, c.aspect), c.box) << label;
    EXPECT_EQ(ShownAs(c.picture, c.output, Scaling::Integer, c.aspect), c.said) << label;
  }
  EXPECT_EQ(ShownAs({320, 200}, {960, 720}, Scaling::Sharp, Aspect::Monitor), "sharp  4:3");
}

TEST(Scaling, InitialWindowSize) {
  EXPECT_EQ(InitialWindowSize(0, {1920, 1080}), (Size{960, 720}));
  EXPECT_EQ(InitialWindowSize(0, {}), (Size{960, 720}));  // desktop unknown
  EXPECT_EQ(InitialWindowSize(0, {1024, 600}), (Size{800, 600}));
  EXPECT_EQ(InitialWindowSize(0, {1023, 700}), (Size{932, 699}));
  EXPECT_EQ(InitialWindowSize(2, {1920, 1080}), (Size{640, 480}));
  EXPECT_EQ(InitialWindowSize(5, {1024, 600}), (Size{1600, 1200}));  // as asked for
}

// Whole factors alone: every output position takes one source pixel, blocks of equal size.
TEST(PictureScaler, ExactMultiplesAreNearestNeighbour) {
  const std::vector<Tap> taps = AxisTaps(320, 960);
  for (int i = 0; i < 960; ++i) {
    EXPECT_EQ(taps[static_cast<size_t>(i)], (Tap{i / 3, i / 3, 0})) << i;
  }
}

// 200 rows to 720 (three times, then 1.2 times): blends happen only between neighbours, each
// edge over no more rows than one enlarged pixel is high, and every source row shows about as high
// as the next (linear sampling weighs them a tenth of a row apart at most).
TEST(PictureScaler, FilteredAxisBlendsOnlyAtBlockEdgesAndKeepsRowsEven) {
  for (const auto& [source, output] : {std::pair{200, 720}, {400, 720}, {320, 1024}, {200, 1080}}) {
    const int enlarged = source * std::max(1, output / source);
    const int longestRun = (output + enlarged - 1) / enlarged;
    const std::vector<Tap> taps = AxisTaps(source, output);
    std::vector<double> coverage(static_cast<size_t>(source), 0.0);
    int previous = 0;
    int run = 0;
    for (const Tap& tap : taps) {
      EXPECT_GE(tap.first, previous);
      run = tap.weight == 0 ? 0 : tap.first == previous ? run + 1 : 1;
      previous = tap.first;
      EXPECT_LE(run, longestRun) << source << " to " << output;
      if (tap.weight != 0) {
        EXPECT_EQ(tap.second, tap.first + 1);
      }
      coverage[static_cast<size_t>(tap.first)] += (256.0 - tap.weight) / 256.0;
      coverage[static_cast<size_t>(tap.second)] += tap.weight / 256.0;
    }
    EXPECT_EQ(previous, source - 1);
    const double even = static_cast<double>(output) / source;
    for (int s = 1; s + 1 < source; ++s) {  // the two edge rows also take what lies outside
      EXPECT_NEAR(coverage[static_cast<size_t>(s)], even, 0.15)
          << source << " to " << output << ", row " << s;
    }
  }
}

IndexedPicture Checkerboard(int width, int height) {
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x + y) % 2);
    }
  }
  picture.palette[0] = {0, 0, 0};
  picture.palette[1] = {63, 42, 21};
  return picture;
}

TEST(PictureScaler, PixelsAreTheDacColoursAndBlendsLieBetween) {
  const IndexedPicture picture = Checkerboard(320, 200);
  constexpr uint32_t Black = 0xFF000000u;
  constexpr uint32_t Orange = 0xFFFFAA55u;  // 63, 42, 21 widened to 8 bits
  std::vector<uint32_t> out(960 * 720);
  PictureScaler scaler;
  scaler.Scale(picture, {960, 720}, out.data(), 960);

  const std::vector<Tap> rows = AxisTaps(200, 720);
  for (int y = 0; y < 720; ++y) {
    const Tap& tap = rows[static_cast<size_t>(y)];
    for (int x = 0; x < 960; x += 7) {
      const uint32_t pixel = out[static_cast<size_t>(y * 960 + x)];
      if (tap.weight == 0) {
        EXPECT_EQ(pixel, ((x / 3 + tap.first) % 2) ? Orange : Black) << x << "," << y;
      } else {
        // Between black and orange, in proportion on every channel.
        const double share = (((x / 3 + tap.first) % 2) ? 256.0 - tap.weight : tap.weight) / 256;
        EXPECT_NEAR((pixel >> 16 & 0xFF), 255 * share, 1.5) << x << "," << y;
        EXPECT_NEAR((pixel >> 8 & 0xFF), 170 * share, 1.5) << x << "," << y;
        EXPECT_NEAR((pixel & 0xFF), 85 * share, 1.5) << x << "," << y;
        EXPECT_EQ(pixel >> 24, 0xFFu);
      }
    }
  }
}

TEST(PictureScaler, MatchesThePlainConversionAtTheSameSize) {
  IndexedPicture picture = Checkerboard(720, 400);
  for (size_t i = 0; i < picture.pixels.size(); i += 3) picture.pixels[i] = 7;
  picture.palette[7] = {10, 20, 30};
  std::vector<uint32_t> scaled(720 * 400);
  std::vector<uint32_t> plain(720 * 400);
  PictureScaler scaler;
  scaler.Scale(picture, {720, 400}, scaled.data(), 720);
  ConvertPicture(picture, plain.data(), 720);
  EXPECT_EQ(scaled, plain);
}

// After a change to one source row only the output rows that show it are written, and of
// them only the columns that show its changed pixels; the result is what scaling the whole
// picture anew gives.
TEST(PictureScaler, RedrawsOnlyTheRowsBelowAChangedSourceRow) {
  IndexedPicture picture = Checkerboard(320, 200);
  std::vector<uint32_t> kept(960 * 720);
  PictureScaler scaler;
  scaler.Scale(picture, {960, 720}, kept.data(), 960);
  for (int x = 100; x < 140; ++x) picture.pixels[static_cast<size_t>(50 * 320 + x)] = 1;
  const std::vector<RowSpan> written = scaler.Scale(picture, {960, 720}, kept.data(), 960, false);

  const std::vector<Tap> rows = AxisTaps(200, 720);
  std::vector<RowSpan> expected;
  for (int y = 0; y < 720; ++y) {
    const Tap& tap = rows[static_cast<size_t>(y)];
    if (tap.first != 50 && tap.second != 50) continue;
    if (!expected.empty() && expected.back().end == y) {
      expected.back().end = y + 1;
    } else {
      // Source columns 100..138 changed (139 was that colour already), three times wide.
      expected.push_back({y, y + 1, 300, 417});
    }
  }
  EXPECT_EQ(written, expected);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_LE(written[0].end - written[0].first, 5);

  std::vector<uint32_t> fresh(960 * 720);
  PictureScaler().Scale(picture, {960, 720}, fresh.data(), 960);
  EXPECT_EQ(kept, fresh);

  // A new palette changes every row.
  picture.palette[1] = {1, 2, 3};
  const std::vector<RowSpan> all = scaler.Scale(picture, {960, 720}, kept.data(), 960, false);
  EXPECT_EQ(all, (std::vector<RowSpan>{{0, 720, 0, 960}}));
}

// The CRT look of a grey picture at 1920x1440 (3.6 rows to a monitor line): black stays
// black; the light is brightest mid-line and dimmer between lines; each column's stripe lets
// its own colour through more than the other two; and the picture's light comes through.
TEST(CrtLook, LinesAndStripesOverTheLight) {
  IndexedPicture picture;
  picture.width = 320;
  picture.height = 200;
  picture.pixels.assign(320 * 200, 1);
  std::vector<uint32_t> out(1920 * 1440);
  CrtLook crt;
  crt.Draw(picture, {1920, 1440}, out.data(), 1920);  // colour 1 is black
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; }));
  picture.palette[1] = {40, 40, 40};
  crt.Draw(picture, {1920, 1440}, out.data(), 1920);
  auto channel = [&](int x, int y, int shift) {
    return static_cast<int>(out[static_cast<size_t>(y * 1920 + x)] >> shift & 0xFF);
  };
  // Along one column in the middle: the brightest and the dimmest row of a few lines.
  int brightest = 0;
  int dimmest = 255;
  for (int y = 700; y < 720; ++y) {
    brightest = std::max(brightest, channel(960, y, 8));
    dimmest = std::min(dimmest, channel(960, y, 8));
  }
  EXPECT_GT(brightest, dimmest + 20);
  EXPECT_GT(brightest, 120);  // 40 of 63 is 162 of 255
  // Stripes: red where x % 3 == 0, green at 1, blue at 2.
  const int y = 710;
  EXPECT_GT(channel(960, y, 16), channel(960, y, 8));
  EXPECT_GT(channel(961, y, 8), channel(961, y, 0));
  EXPECT_GT(channel(962, y, 0), channel(962, y, 16));
}

}  // namespace
}  // namespace pc::window

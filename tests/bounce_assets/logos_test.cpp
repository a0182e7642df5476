// The two logos: their size, opaque count, box edges and palette entries, where the upright,
// the sparkle and the lettering stand, and that both share the lettering but for the stem
// shadow that only the first one has.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "indexed_png.h"

namespace bounce_assets {
namespace {

constexpr int kWidth = 67;
constexpr int kHeight = 56;

std::set<int> Range(int first, int last) {
  std::set<int> entries;
  for (int i = first; i <= last; ++i) entries.insert(i);
  return entries;
}

std::set<int> Union(std::initializer_list<std::set<int>> parts) {
  std::set<int> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

// kLettering, kUpright and kSparkleOnly share no entry, so a pixel's index alone tells which part
// it belongs to. The boxes and stem checks rely on that: an index put into two sets would count
// for both parts.
const std::set<int> kLettering =
    Union({{60, 61, 62, 64, 79}, Range(65, 71), {215, 218, 219, 221, 223}});
// A subset of kLettering: the five entries the first logo may show on its stem where the second
// has no lettering.
const std::set<int> kRimAndShadow = {215, 218, 219, 221, 223};
const std::set<int> kUpright = Union({Range(32, 46), {161}, Range(170, 175)});
const std::set<int> kSparkleOnly = Union({{9, 15, 16, 26, 80},
                                          Range(28, 31),
                                          Range(49, 55),
                                          Range(136, 141),
                                          {155, 156, 158},
                                          Range(246, 249)});

// right and bottom are the last column and row inside the box, so a full 67x56 logo is {0, 0, 66,
// 55}.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Box&) const = default;
};

struct Span {
  int left = 0;
  int right = 0;
};

// Rows in which the upright's colours stand only within `spans`; when `solid`, every pixel of
// the spans is opaque and none outside them.
struct StemRows {
  int first_row = 0;
  int last_row = 0;
  std::vector<Span> spans;
  bool solid = false;
};

// Rows of a bar or serif: the upright's colours reach from `left` (-1: not checked) to `right`.
struct BarRows {
  int first_row = 0;
  int last_row = 0;
  int left = -1;
  int right = 0;
};

struct LogoCase {
  const char* file = "";
  int opaque = 0;
  int word_stores = 0;  // a run of opaque pixels is stored two pixels to a word,
  int byte_stores = 0;  // and one byte more when its length is odd
  std::set<int> colours;
  Box sparkle;
  std::vector<StemRows> stems;
  std::vector<BarRows> bars;
};

// The logo's file names the case in test names and messages (GoogleTest would show bytes).
void PrintTo(const LogoCase& c, std::ostream* os) {
  *os << c.file;
}

// The entries both logos use; the second adds 156, 172 and 175. This set is built at start-up from
// kLettering, so it has to stay below that one and above kLogos: objects in one source file are
// initialised in the order of their definitions.
const std::set<int> kCommonColours = Union({kLettering,
                                            Range(32, 46),
                                            {161, 170, 171, 173, 174, 9, 15, 16, 26, 80, 155, 158},
                                            Range(28, 31),
                                            Range(49, 55),
                                            Range(136, 141),
                                            Range(246, 249)});

// The opaque counts split into the stores: 2 * 850 + 54 = 1754 and 2 * 1206 + 47 = 2459. The stems
// are not solid in rows 19 to 42, where the lettering crosses them; the rows just above and below
// show the stems alone. Each stem is 13 columns wide: the first logo has one (27 to 39), the
// second two (15 to 27 and 40 to 52).
const LogoCase kLogos[] = {
    {"logo_a.png",
     1754,
     850,
     54,
     kCommonColours,
     {17, 0, 34, 17},
     {{18, 18, {{27, 39}}, true}, {43, 44, {{27, 39}}, true}, {19, 42, {{27, 39}}, false}},
     {{6, 17, -1, 45}, {45, 55, 21, 45}}},
    {"logo_b.png",
     2459,
     1206,
     47,
     Union({kCommonColours, {156, 172, 175}}),
     {2, 0, 22, 17},
     {{18, 18, {{15, 27}, {40, 52}}, true},
      {43, 43, {{15, 27}, {40, 52}}, true},
      {19, 42, {{15, 27}, {40, 52}}, false}},
     {{6, 17, -1, 58}, {44, 55, 9, 58}}},
};

// Bounding box of the pixels whose colour is in `colours`.
Box BoxOf(const IndexedPng& logo, const std::set<int>& colours) {
  // Starts inside out, so that the first hit sets all four sides. With no hit it stays {999, 999,
  // -1, -1}, which no expected box equals.
  Box box{999, 999, -1, -1};
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      if (colours.count(logo.At(x, y)) == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

class BounceLogo : public testing::TestWithParam<LogoCase> {};

TEST_P(BounceLogo, HasItsSizeCountEdgesAndColours) {
  const LogoCase& c = GetParam();
  const IndexedPng logo = ReadIndexedPng(c.file);
  ASSERT_EQ(logo.width, kWidth);
  ASSERT_EQ(logo.height, kHeight);
  int opaque = 0;
  std::set<int> used;
  for (const auto p : logo.pixels) {
    if (p == 0) continue;
    ++opaque;
    used.insert(p);
  }
  EXPECT_EQ(opaque, c.opaque);
  EXPECT_EQ(used, c.colours);
  const Box all = BoxOf(logo, Range(1, 255));
  EXPECT_EQ(all, (Box{0, 0, kWidth - 1, kHeight - 1})) << "opaque pixels on all four edges";
}

TEST_P(BounceLogo, RowRunsTakeTheirCountsOfWordAndByteStores) {
  const LogoCase& c = GetParam();
  const IndexedPng logo = ReadIndexedPng(c.file);
  // A file that could not be read has width 0. Stopping here keeps At, which checks no bounds,
  // from indexing an empty vector.
  ASSERT_EQ(logo.width, kWidth);
  int words = 0;
  int bytes = 0;
  for (int y = 0; y < kHeight; ++y) {
    int run = 0;
    // Goes one column past the end, so that a run touching the right edge is closed too; x is
    // tested first, as At must not be asked for column 67. A run of 13 adds 6 words and 1 byte,
    // and a transparent pixel after another adds nothing.
    for (int x = 0; x <= kWidth; ++x) {
      if (x < kWidth && logo.At(x, y) != 0) {
        ++run;
        continue;
      }
      words += run / 2;
      bytes += run % 2;
      run = 0;
    }
  }
  EXPECT_EQ(words, c.word_stores);
  EXPECT_EQ(bytes, c.byte_stores);
}

TEST_P(BounceLogo, SparkleAndLetteringStandInTheirBoxes) {
  const LogoCase& c = GetParam();
  const IndexedPng logo = ReadIndexedPng(c.file);
  ASSERT_EQ(logo.width, kWidth);
  EXPECT_EQ(BoxOf(logo, kSparkleOnly), c.sparkle);
  EXPECT_EQ(BoxOf(logo, kLettering), (Box{0, 19, kWidth - 1, 42}));
}

TEST_P(BounceLogo, UprightStandsOnItsColumns) {
  const LogoCase& c = GetParam();
  const IndexedPng logo = ReadIndexedPng(c.file);
  ASSERT_EQ(logo.width, kWidth);
  for (const StemRows& stem : c.stems) {
    for (int y = stem.first_row; y <= stem.last_row; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inSpan = std::any_of(stem.spans.begin(), stem.spans.end(),
                                        [x](const Span& s) { return x >= s.left && x <= s.right; });
        const int colour = logo.At(x, y);
        if (stem.solid) {
          // Fails both for a hole inside a span and for an opaque pixel outside.
          EXPECT_EQ(colour != 0, inSpan) << "at " << x << "," << y;
        } else if (!inSpan) {
          // Only upright colours outside the spans fail here; lettering may stand anywhere in the
          // row, over the stem too.
          EXPECT_EQ(kUpright.count(colour), 0u)
              << "upright colour " << colour << " at " << x << "," << y;
        }
      }
    }
  }
  for (const BarRows& bar : c.bars) {
    // The extremes are taken over all rows of the bar together. If no upright colour is found,
    // right stays -1 and the last check fails.
    int left = 999, right = -1;
    for (int y = bar.first_row; y <= bar.last_row; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (kUpright.count(logo.At(x, y)) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    SCOPED_TRACE("rows " + std::to_string(bar.first_row) + "-" + std::to_string(bar.last_row));
    if (bar.left >= 0) {
      EXPECT_EQ(left, bar.left);
    }
    EXPECT_EQ(right, bar.right);
  }
}

INSTANTIATE_TEST_SUITE_P(Logos, BounceLogo, testing::ValuesIn(kLogos),
                         [](const testing::TestParamInfo<LogoCase>& param) {
                           // The file name would not do, as GoogleTest allows no dot in a test
                           // name. Each index but 0 gives "B", so a third logo would need a name
                           // of its own: duplicates are rejected.
                           return param.index == 0 ? std::string("A") : std::string("B");
                         });

TEST(BounceLogos, ShareTheLetteringButForTheShadowOnTheFirstStem) {
  const IndexedPng a = ReadIndexedPng("logo_a.png");
  const IndexedPng b = ReadIndexedPng("logo_b.png");
  ASSERT_EQ(a.width, kWidth);
  ASSERT_EQ(b.width, kWidth);
  int onlyInA = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int pa = a.At(x, y);
      const int pb = b.At(x, y);
      // Passes over pixels that are equal and those where neither logo has lettering, such as
      // upright against background.
      if (pa == pb || (kLettering.count(pa) == 0 && kLettering.count(pb) == 0)) continue;
      // A lettering pixel that differs: only the first logo's shadow on its stem may.
      EXPECT_TRUE(y >= 35 && y <= 36 && x >= 27 && x <= 39) << "at " << x << "," << y;
      EXPECT_EQ(kRimAndShadow.count(pa), 1u) << "at " << x << "," << y;
      EXPECT_EQ(kLettering.count(pb), 0u) << "at " << x << "," << y;
      ++onlyInA;
    }
  }
  // The permitted area is 2 rows of 13 columns, 26 pixels, so the shadow covers all but one of
  // them.
  EXPECT_EQ(onlyInA, 25);
}

TEST(BounceLogos, SecondCarriesItsLabelOnTheUpperRightOfTheTopBar) {
  const IndexedPng b = ReadIndexedPng("logo_b.png");
  ASSERT_EQ(b.width, kWidth);
  const Box label = BoxOf(b, {172, 175});
  EXPECT_GE(label.left, 34);
  EXPECT_LE(label.right, 58);
  EXPECT_GE(label.top, 6);
  EXPECT_LE(label.bottom, 17);
  // Of these five checks, this is the one that fails when the label is missing: the empty box
  // passes the four above but gives -1 - 999 = -1000 here.
  EXPECT_GE(label.right - label.left, 9) << "three letters";
}

}  // namespace
}  // namespace bounce_assets

// The bounce table, value for value: the rule, its four exceptions and the telling rows.
#include "bounce_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The absolute cosine repeats every 64 entries and is zero at 32, 96 and so on, where the row is
// 135. Its factor shrinks as theta grows, so each top is lower: entry 0 gives 135 - 130 = 5, entry
// 64 about 135 - 123.7, rounded to 11.
int Rule(int index) {
  const double theta = index * M_PI / 64;
  return static_cast<int>(std::lround(135 - (130 - 2 * theta) * std::fabs(std::cos(theta))));
}

TEST(BounceTable, FollowsTheRuleExceptAtFourEntries) {
  const std::map<int, int> exceptions = {{281, 101}, {722, 98}, {1032, 109}, {1260, 131}};
  for (int i = 0; i < BounceTableSize; ++i) {
    const auto exception = exceptions.find(i);
    if (exception == exceptions.end()) {
      EXPECT_EQ(bounceTable[static_cast<uint16_t>(i)], Rule(i)) << "entry " << i;
    } else {
      EXPECT_EQ(bounceTable[static_cast<uint16_t>(i)], exception->second) << "entry " << i;
      // An exception must miss the rule by exactly one row; an entry that agrees with it fails
      // here too. At 281 the rule gives about 100.498, rounded to 100, against 101 in the table.
      EXPECT_EQ(std::abs(exception->second - Rule(i)), 1) << "entry " << i;
    }
  }
}

TEST(BounceTable, HoldsTheTellingRows) {
  const int firstDrop[] = {5,  5,  6,  7,  8,  9,  11, 13, 16, 18, 21,  24,  28,  32,  36,  40, 44,
                           49, 54, 59, 64, 69, 75, 80, 86, 92, 98, 104, 110, 116, 123, 129, 135};
  for (int i = 0; i <= 32; ++i) EXPECT_EQ(bounceTable[static_cast<uint16_t>(i)], firstDrop[i]) << i;
  const std::map<int, int> rows = {{20, 64},    {32, 135},   {1247, 135}, {1248, 135},
                                   {1249, 135}, {1258, 132}, {1278, 130}, {1279, 131},
                                   {281, 101},  {722, 98},   {1032, 109}, {1260, 131}};
  for (const auto& [index, row] : rows)
    EXPECT_EQ(bounceTable[static_cast<uint16_t>(index)], row) << "entry " << index;
}

TEST(BounceTable, BouncesOnTheFloorEvery64EntriesWithShrinkingTops) {
  const int tops[] = {5,  11, 18, 24, 30, 36, 43,  49,  55,  62,
                      68, 74, 80, 87, 93, 99, 105, 112, 118, 124};
  // The top of bounce k is the highest row between its two floor touches.
  const auto highestRow = [](int first, int last) {
    // Rows count downwards, so the highest is the smallest number; 255 is larger than every row
    // expected here.
    int row = 255;
    for (int i = first; i <= last; ++i)
      row = std::min<int>(row, bounceTable[static_cast<uint16_t>(i)]);
    return row;
  };
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(highestRow(std::max(0, 64 * k - 32), 64 * k + 32), tops[k]) << k;
  // The last rise has no second floor touch, so it is checked apart: the loop's final window, k =
  // 19, ends at 1248.
  EXPECT_EQ(highestRow(1249, 1279), 130);
  for (int k = 0; k <= 18; ++k)
    EXPECT_EQ(bounceTable[static_cast<uint16_t>(32 + 64 * k)], 135) << k;
  for (int i = 1267; i <= 1278; ++i) EXPECT_EQ(bounceTable[static_cast<uint16_t>(i)], 130) << i;
  int lowest = 255;
  int highest = 0;
  int floorTouches = 0;
  for (int i = 0; i < BounceTableSize; ++i) {
    const int row = bounceTable[static_cast<uint16_t>(i)];
    lowest = std::min(lowest, row);
    highest = std::max(highest, row);
    floorTouches += row == 135;
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 135);
  // Bounces 0 to 18 touch once each; around 1248 the swing is so small that 1247 and 1249 round to
  // 135 too.
  EXPECT_EQ(floorTouches, 19 + 3);
}

}  // namespace

// The star field: the table the fixed seed gives, the step with its wrap, and the drawing
// order.
#include "star_field.h"

#include <gtest/gtest.h>

#include "layer_test_support.h"
#include "platform/core/headless_run.h"
#include "platform/core/machine.h"
#include "platform/services.h"

namespace {

// Checks the table InitStars builds and the step UpdateStars makes on it. The tests share one
// table, so each one rebuilds or clears it before use. Seeded tables come from a run on a fresh
// headless machine, while the edge cases fill the slots by hand and read the result from a work
// buffer.
StarFieldState starField;
uint32_t seedAfterInit = 0;

// InitStars on a fresh machine, whose generator starts from seed 0.
void InitStarsOnFreshMachine() {
  starField = {};
  pc::RunHeadless(
      [] {
        InitStars(starField);
        // Read inside the run, while its machine is the current one. The lambda captures nothing,
        // so both results leave through globals.
        seedAfterInit = pc::CurrentMachine().randSeed();
      },
      {});
}

TEST(StarField, FixedSeedGivesTheCheckValues) {
  InitStarsOnFreshMachine();
  struct Star {
    int index, x, y, speed;
  };
  for (const Star& star :
       {Star{0, 0, 34, 3}, Star{1, 64, 68, 3}, Star{2, 101, 52, 2}, Star{3, 136, 41, 2},
        Star{4, 22, 147, 1}, Star{5, 93, 158, 2}, Star{75, 145, 100, 2}}) {
    SCOPED_TRACE(star.index);
    EXPECT_EQ(starField.starX[star.index], star.x);
    EXPECT_EQ(starField.starY[star.index], star.y);
    EXPECT_EQ(starField.starSpeed[star.index], star.speed);
  }
  int perSpeed[4] = {};
  // Star 0 has a speed too but is not shown, so counting starts at 1; 25 + 27 + 23 makes the 75
  // shown stars.
  for (int i = 1; i <= ShownStars; ++i) ++perSpeed[starField.starSpeed[i]];
  EXPECT_EQ(perSpeed[1], 25);
  EXPECT_EQ(perSpeed[2], 27);
  EXPECT_EQ(perSpeed[3], 23);
}

TEST(StarField, EveryStarTakesThreeDrawsStarZeroFirst) {
  InitStarsOnFreshMachine();
  // The same draws by hand: star 0 takes the first three, 76..100 the last, 303 in all.
  uint32_t seed = 0;
  int draws[3] = {};
  const uint16_t ranges[3] = {320, 140, 3};
  for (int i = 0; i < StarTableSize * 3; ++i) {
    seed = seed * 134775813u + 1u;
    // The draw is the high half of a 64-bit product, so it stays below its range. The second seed
    // is 134775814; times 140 its high half is 4, which puts star 0 on row 34.
    if (i < 3) draws[i] = static_cast<int>((static_cast<uint64_t>(seed) * ranges[i]) >> 32);
  }
  EXPECT_EQ(starField.starX[0], draws[0]);
  EXPECT_EQ(starField.starY[0], 30 + draws[1]);
  EXPECT_EQ(starField.starSpeed[0], 1 + draws[2]);
  // Matching seeds mean that InitStars took exactly these 303 draws, no more and no fewer.
  EXPECT_EQ(seedAfterInit, seed);
}

TEST(StarField, FirstUpdateMovesStarOneToItsCheckPlace) {
  InitStarsOnFreshMachine();
  layers_test::TestBuffers buffers;
  UpdateStars(starField, buffers.Frame());
  EXPECT_EQ(starField.starX[1], 67);
  EXPECT_EQ(starField.starY[1], 68);
  EXPECT_EQ(buffers.At(67, 68), 104);
}

TEST(StarField, StepWrapsAtTheRightEdgeAndColoursBySpeed) {
  struct Case {
    int16_t x, speed, expectedX;
    uint8_t colour;
  };
  // The step is taken modulo 320 and keeps the overshoot: 317 + 2 stays 319, 318 + 2 becomes 0 and
  // 319 + 3 becomes 2. The colour drops by 10 per unit of speed, from 124 to 104.
  for (const Case& c : {Case{318, 2, 0, 114}, Case{319, 3, 2, 104}, Case{317, 2, 319, 114},
                        Case{319, 1, 0, 124}, Case{0, 1, 1, 124}}) {
    SCOPED_TRACE(testing::Message() << c.x << " + " << c.speed);
    starField = {};
    for (int i = 1; i <= ShownStars; ++i) starField.starY[i] = 100, starField.starSpeed[i] = 1;
    starField.starX[7] = c.x;
    starField.starY[7] = 50;
    starField.starSpeed[7] = c.speed;
    layers_test::TestBuffers buffers;
    UpdateStars(starField, buffers.Frame());
    EXPECT_EQ(starField.starX[7], c.expectedX);
    EXPECT_EQ(buffers.At(c.expectedX, 50), c.colour);
    EXPECT_EQ(buffers.CountNonZero(), 2);  // this star and the rest, all on (1, 100)
  }
}

TEST(StarField, OnlyStarsOneToSeventyFiveMoveAndTheLastDrawnShows) {
  starField = {};
  for (int i = 0; i < StarTableSize; ++i)
    starField.starX[i] = 10, starField.starY[i] = 40, starField.starSpeed[i] = 1;
  // 8 + 3 and 10 + 1 both give 11, so all 75 shown stars share one pixel and its colour tells
  // which came last.
  starField.starX[ShownStars] = 8;
  starField.starSpeed[ShownStars] = 3;  // lands on (11, 40) with stars 1..74
  layers_test::TestBuffers buffers;
  UpdateStars(starField, buffers.Frame());
  EXPECT_EQ(starField.starX[0], 10);
  EXPECT_EQ(starField.starX[ShownStars + 1], 10);
  EXPECT_EQ(starField.starX[StarTableSize - 1], 10);
  EXPECT_EQ(buffers.At(11, 40), 104);  // star 75's colour: drawn last
  EXPECT_EQ(buffers.At(10, 40), 0);    // star 0 and 76..100 are not drawn
  EXPECT_EQ(buffers.CountNonZero(), 1);
}

}  // namespace

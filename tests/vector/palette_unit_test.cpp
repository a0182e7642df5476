// The palette unit on the machine's DAC: the fades' worked examples, write by write, with
// the delay before each write, and the demo palette's ramps.
#include "palette_unit.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine_run.h"
#include "platform/core/display.h"
#include "platform/services.h"

namespace {

using vector_test::EventLog;
using vector_test::Kind;
using vector_test::RunOnMachine;

bool AllBlack(const Palette& palette) {
  for (const Colour& c : palette.entries)
    if (c.red != 0 || c.green != 0 || c.blue != 0) return false;
  return true;
}

// The DAC after each write of a whole fade, checking that the fade is FadeSteps times a
// delay of `delay` ms followed by a write of all 256 entries in index order.
std::vector<Palette> FadeWrites(const EventLog& log, int delay) {
  std::vector<Palette> writes;
  // A snapshot is taken only after 256 writes in a row; in index order they replace every entry,
  // so what this holds at first never shows.
  Palette dac;
  int nextEntry = -1;  // -1: a delay is due
  for (const pc::MachineEvent& event : log.events) {
    if (event.kind == Kind::Delay) {
      EXPECT_EQ(nextEntry, -1) << "a delay in the middle of a write";
      EXPECT_EQ(event.value, delay);
      nextEntry = 0;
    } else if (event.kind == Kind::DacWrite) {
      // While a delay is due nextEntry is -1, which no entry's index equals, so a write without
      // its delay fails here.
      EXPECT_EQ(event.value, nextEntry) << "write " << writes.size() + 1;
      if (event.value < 0 || event.value > 255) continue;
      dac[event.value] = event.colour;
      if (++nextEntry == PaletteEntries) {
        writes.push_back(dac);
        nextEntry = -1;
      }
    }
  }
  // Anything but -1 means the log stopped after a lone delay or partway through a write.
  EXPECT_EQ(nextEntry, -1);
  EXPECT_EQ(writes.size(), static_cast<size_t>(FadeSteps));
  return writes;
}

TEST(Fades, FadeInFromBlackStepsEachComponentUpToItsTarget) {
  EventLog log;
  RunOnMachine(
      [&log] {
        BlackPalette();
        Palette target;
        target[5] = {63, 0, 32};
        // Drops the events of the set-up, which FadeWrites would otherwise count as part of the
        // fade.
        log.events.clear();
        FadeInFromBlack(target, 15);
      },
      &log);
  EXPECT_TRUE(log.ValuesOf(Kind::DacRead).empty());  // it starts from black, unread
  const std::vector<Palette> writes = FadeWrites(log, 15);
  for (size_t k = 1; k <= writes.size(); ++k) {
    const uint8_t up = static_cast<uint8_t>(k);
    // Write k shows k or the target, whichever is smaller: blue stops at 32 from write 32 on, red
    // reaches 63 at write 63, and write 64 changes nothing.
    EXPECT_EQ(writes[k - 1][5], (Colour{std::min<uint8_t>(up, 63), 0, std::min<uint8_t>(up, 32)}))
        << "write " << k;
  }
}

TEST(Fades, FadeToPaletteStartsFromTheDac) {
  EventLog log;
  RunOnMachine(
      [&log] {
        SetColor(7, 10, 63, 0);
        Palette target;
        target[7] = {40, 0, 0};
        log.events.clear();
        FadeToPalette(target, 25);
      },
      &log);
  // One read for each entry over the whole fade: the starting colours are read once, not again
  // before each of the 64 writes.
  EXPECT_EQ(log.ValuesOf(Kind::DacRead).size(), 256u);
  const std::vector<Palette> writes = FadeWrites(log, 25);
  // An assertion that ends the test, since the fixed indices below would run past a shorter
  // vector.
  ASSERT_EQ(writes.size(), 64u);
  // Components move by one a write and writes[n] is write n + 1: red climbs from 10 to 39 in 29
  // writes and to 40 in 30, then holds while green still falls from 63 to 0.
  EXPECT_EQ(writes[28][7].red, 39);
  EXPECT_EQ(writes[29][7].red, 40);  // write 30
  EXPECT_EQ(writes[63][7].red, 40);
  EXPECT_EQ(writes[61][7].green, 1);
  EXPECT_EQ(writes[62][7].green, 0);  // write 63
}

TEST(Fades, FadeOutToBlackEndsBlackAfterItsLastDelay) {
  EventLog log;
  const pc::RunResult result = RunOnMachine(
      [&log] {
        SetVideoMode(VideoModeGraphics);  // the adapter's default colours, up to 63
        log.events.clear();
        FadeOutToBlack(15);
      },
      &log);
  const std::vector<Palette> writes = FadeWrites(log, 15);
  ASSERT_EQ(writes.size(), 64u);
  // A component that starts at 63 is still 1 after write 62 and reaches 0 at write 63, so the last
  // write repeats black.
  EXPECT_FALSE(AllBlack(writes[61]));
  EXPECT_TRUE(AllBlack(writes[62]));
  EXPECT_TRUE(AllBlack(result.finalDisplay.dac));
  EXPECT_EQ(log.events.back().kind, Kind::DacWrite);  // the call ends with a write
}

TEST(Fades, FadeStepTowardMovesEveryComponentOneStepWithoutDelay) {
  EventLog log;
  Palette once;
  const pc::RunResult result = RunOnMachine(
      [&] {
        SetVideoMode(VideoModeGraphics);
        SetColor(1, 29, 30, 31);
        SetColor(2, 0, 63, 30);
        FadeStepToward(30, 30, 30);
        // These reads are logged too, so the log is cleared after them; the counts below then
        // cover the 63 calls alone.
        for (int e = 0; e < PaletteEntries; ++e) once[e] = ReadDacEntry(static_cast<uint8_t>(e));
        log.events.clear();
        // 63 calls are enough for any start, as no component exceeds 63 and each call takes one
        // off.
        for (int frame = 1; frame <= 63; ++frame) FadeStepToward(0, 0, 0);
      },
      &log);
  // From (29, 30, 31) the step goes up, stays and goes down; a component already at its target
  // does not move.
  EXPECT_EQ(once[1], (Colour{30, 30, 30}));
  EXPECT_EQ(once[2], (Colour{1, 62, 30}));
  EXPECT_TRUE(log.ValuesOf(Kind::Delay).empty());
  EXPECT_EQ(log.ValuesOf(Kind::DacRead).size(), 63u * 256u);
  EXPECT_EQ(log.ValuesOf(Kind::DacWrite).size(), 63u * 256u);
  EXPECT_TRUE(AllBlack(result.finalDisplay.dac));
}

TEST(DemoPalette, HoldsTheRampsOnABlackDac) {
  const pc::RunResult result = RunOnMachine([] {
    SetVideoMode(VideoModeGraphics);
    // Clears the colours the video mode loaded, so that none of them can pass for part of a ramp
    // or spoil an entry expected to be black.
    BlackPalette();
    BuildDemoPalette();
  });
  struct Entry {
    int index;
    Colour colour;
  };
  // Samples around the places where the colours change course. From 64 to 126 green is 126 -
  // index, so entry 104 has 22; from 127 to 189 red is 189 - index and green index - 126. Entries
  // 190, 200, 251 and 252 fit red = green = 252 - index, though those listed between 200 and 251
  // hold other colours.
  const Entry entries[] = {
      {0, {0, 0, 0}},     {63, {63, 63, 0}},  {64, {63, 62, 0}},   {104, {63, 22, 0}},
      {114, {63, 12, 0}}, {124, {63, 2, 0}},  {126, {63, 0, 0}},   {127, {62, 1, 0}},
      {189, {0, 63, 0}},  {190, {62, 62, 0}}, {200, {52, 52, 0}},  {201, {0, 0, 0}},
      {231, {0, 0, 60}},  {232, {0, 0, 0}},   {250, {36, 36, 36}}, {251, {1, 1, 0}},
      {252, {0, 0, 0}},   {253, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const Entry& entry : entries)
    EXPECT_EQ(result.finalDisplay.dac[entry.index], entry.colour) << "entry " << entry.index;
}

}  // namespace

// The VGA, the text screen, the clock and the run-time services of the machine.
#include "platform/core/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/headless_run.h"
#include "platform/services.h"
#include "text_pattern.h"

namespace {

using pc::Machine;
using pc::MachineEvent;

// Members are built in the order they are declared, so the backend exists before the machine that
// is given it and is destroyed after it.
struct Fixture {
  pc::NullBackend backend;
  Machine machine{backend, pc::MachineSetup{}};
};

// Takes the characters only and drops their attributes, so colours need a check of their own.
// Blank cells come out as spaces and belong in the expected string.
std::string Row(const pc::TextScreen& text, int row, int columns = 20) {
  std::string out;
  for (int c = 0; c < columns; ++c) out += static_cast<char>(text.at(row, c).character);
  return out;
}

TEST(Dac, EntryAdvancesAfterEveryThirdByteAndReadsBack) {
  Fixture f;
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 70, 71, 72};  // the last entry keeps six bits
  // Nine bytes fill three entries. In the last one 70, 71 and 72 each lose bit 6 (64), which
  // leaves 6, 7 and 8.
  f.machine.WriteDacBlock(254, bytes, 3);                  // 254, 255, then wraps to 0
  const Colour e254 = f.machine.ReadDacEntry(254);
  const Colour e255 = f.machine.ReadDacEntry(255);
  const Colour e0 = f.machine.ReadDacEntry(0);
  EXPECT_EQ((std::vector<int>{e254.red, e254.green, e254.blue}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((std::vector<int>{e255.red, e255.green, e255.blue}), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ((std::vector<int>{e0.red, e0.green, e0.blue}), (std::vector<int>{6, 7, 8}));
  f.machine.WriteDacEntry(7, 10, 20, 30);
  const Colour e7 = f.machine.ReadDacEntry(7);
  EXPECT_EQ((std::vector<int>{e7.red, e7.green, e7.blue}), (std::vector<int>{10, 20, 30}));
}

TEST(ModeSet, GraphicsClearsVideoMemoryAndLoadsTheDefaultColours) {
  Fixture f;
  f.machine.SetVideoMode(VideoModeGraphics);
  // The pixel and entry 40 are changed after the first mode set, so only the second can undo them:
  // setting the mode already in force must still clear memory and reload the colours.
  f.machine.VideoMemory()[1234] = 9;
  f.machine.WriteDacEntry(40, 1, 1, 1);
  f.machine.SetVideoMode(VideoModeGraphics);
  EXPECT_EQ(f.machine.VideoMemory()[1234], 0);
  const Palette& dac = f.machine.display().dac;
  struct Case {
    int entry, r, g, b;
  };
  // Entry 40 is the one overwritten above, so reading 63, 0, 0 proves the reload. Entries 247 and
  // 248 stand on either side of the point where the default colours give way to black.
  for (const Case c :
       {Case{1, 0, 0, 42}, Case{6, 42, 21, 0}, Case{16, 0, 0, 0}, Case{31, 63, 63, 63},
        Case{32, 0, 0, 63}, Case{40, 63, 0, 0}, Case{44, 63, 63, 0}, Case{64, 63, 31, 31},
        Case{247, 11, 12, 16}, Case{248, 0, 0, 0}}) {
    EXPECT_EQ((std::vector<int>{dac[c.entry].red, dac[c.entry].green, dac[c.entry].blue}),
              (std::vector<int>{c.r, c.g, c.b}))
        << "entry " << c.entry;
  }
}

TEST(ModeSet, TextClearsTheScreenHomesTheCursorAndLoadsTheTextColours) {
  Fixture f;
  // Passing through graphics first makes the next call a real change of mode, not a repeat of the
  // text mode.
  f.machine.SetVideoMode(VideoModeGraphics);
  f.machine.SetVideoMode(VideoModeText);
  const pc::DisplayState& display = f.machine.display();
  EXPECT_EQ(display.mode, VideoModeText);
  EXPECT_EQ(display.text.cursorRow, 0);
  EXPECT_EQ(display.text.cursorColumn, 0);
  EXPECT_EQ(display.text.at(3, 10).character, ' ');  // the start screen's prompt is gone
  EXPECT_EQ(display.text.at(24, 79).attribute, 0x07);
  // Text colour 6 is shown through attribute register 6, which selects DAC entry 20 (brown);
  // colour 8 selects entry 56.
  const Palette& dac = display.dac;
  EXPECT_EQ(pc::AttributeMap[6], 20);
  EXPECT_EQ((std::vector<int>{dac[20].red, dac[20].green, dac[20].blue}),
            (std::vector<int>{42, 21, 0}));
  EXPECT_EQ((std::vector<int>{dac[56].red, dac[56].green, dac[56].blue}),
            (std::vector<int>{21, 21, 21}));
  EXPECT_EQ((std::vector<int>{dac[63].red, dac[63].green, dac[63].blue}),
            (std::vector<int>{63, 63, 63}));
  EXPECT_EQ(dac[64].red + dac[64].green + dac[64].blue, 0);
}

TEST(TextScreen, StartsOnAPromptWithTheCommandTyped) {
  pc::NullBackend backend;
  pc::MachineSetup setup;
  setup.command = "bounce";
  Machine machine(backend, setup);
  // The prompt takes 10 characters and the command 6, so four blanks fill up the 20 columns that
  // Row reads. The cursor stands on the next row, as if Enter had been pressed.
  EXPECT_EQ(Row(machine.display().text, 2), "C:\\INTROS>bounce    ");
  EXPECT_EQ(machine.display().text.cursorRow, 3);
  EXPECT_EQ(machine.display().text.cursorColumn, 0);
}

TEST(TextScreen, DosStringStopsAtDollarAndHonoursCarriageReturnAndLineFeed) {
  Fixture f;
  f.machine.SetVideoMode(VideoModeText);
  // CR returns to column 0, so X replaces the a and leaves the cursor in column 1. LF then moves
  // down in that column, which puts yz in columns 1 and 2. After CR and LF, next ends with the
  // cursor in column 4.
  f.machine.PrintDosString("abc\rX\nyz\r\nnext$not printed");
  const pc::TextScreen& text = f.machine.display().text;
  EXPECT_EQ(Row(text, 0, 4), "Xbc ");
  EXPECT_EQ(Row(text, 1, 4), " yz ");  // LF keeps the column
  EXPECT_EQ(Row(text, 2, 16), "next            ");
  EXPECT_EQ(text.cursorRow, 2);
  EXPECT_EQ(text.cursorColumn, 4);
}

TEST(TextScreen, ScrollsAtTheBottomAndWrapsAtColumn80) {
  Fixture f;
  f.machine.SetVideoMode(VideoModeText);
  for (int i = 0; i < 25; ++i) f.machine.PrintDosString((std::to_string(i) + "\r\n$").c_str());
  const pc::TextScreen& text = f.machine.display().text;
  EXPECT_EQ(Row(text, 0, 2), "1 ");  // line 0 scrolled away
  EXPECT_EQ(Row(text, 23, 2), "24");
  EXPECT_EQ(text.cursorRow, 24);
  // Eighty characters fill row 24 and the 81st needs a new row. The full row scrolls up to 23, and
  // the last w lands in column 0, leaving the cursor in column 1.
  f.machine.PrintDosString(std::string(81, 'w').append("$").c_str());
  EXPECT_EQ(Row(f.machine.display().text, 23, 2), "ww");
  EXPECT_EQ(f.machine.display().text.cursorColumn, 1);
}

TEST(TextScreen, ConsoleLinesUseTheNormalAttributeTakenAtStart) {
  pc::NullBackend backend;
  pc::MachineSetup setup;
  setup.promptAttribute = 0x9E;  // blinking yellow on blue: the blink bit is dropped
  Machine machine(backend, setup);
  // The attribute has to be taken before the mode set below, which fills the screen with 0x07.
  // 0x9E without its top bit, 0x80, is 0x1E.
  machine.StartRunTime();
  EXPECT_EQ(machine.normalAttribute(), 0x1E);
  machine.SetVideoMode(VideoModeText);
  // With true the line is ended, so the next text starts at row 1, column 0. With false the cursor
  // stays right behind the c.
  machine.WriteConsoleLine("ab", true);
  machine.WriteConsoleLine("c", false);
  const pc::TextScreen& text = machine.display().text;
  EXPECT_EQ(text.at(0, 1).attribute, 0x1E);
  EXPECT_EQ(text.at(0, 2).attribute, 0x07);  // only written cells take it
  EXPECT_EQ(text.at(1, 0).character, 'c');
  EXPECT_EQ(text.cursorRow, 1);
  EXPECT_EQ(text.cursorColumn, 1);
}

TEST(Clock, RetracesFallDueEveryPeriodAndDelaysAddTheirMilliseconds) {
  std::vector<MachineEvent> retraces;
  pc::NullBackend backend;
  pc::MachineSetup setup;
  // The handler goes into the setup before the machine is built from it. It keeps a reference to
  // the vector, which is declared first and so outlives the machine.
  setup.onEvent = [&](const MachineEvent& e) {
    if (e.kind == MachineEvent::Kind::Retrace) retraces.push_back(e);
  };
  Machine machine(backend, setup);
  machine.WaitVerticalRetrace();
  EXPECT_EQ(machine.now(), pc::TicksPerRetrace);
  machine.WaitVerticalRetrace();  // at the start of a retrace, the next one is waited for
  EXPECT_EQ(machine.retraces(), 2u);
  // A retrace period is about 14.268 ms, so seven take 99.88 ms and just fit into the delay: 2 + 7
  // = 9. The clock ends about 0.12 ms past the ninth.
  machine.DelayMs(100);  // 100 ms hold seven more retraces, shown whether or not anyone waits
  EXPECT_EQ(machine.now(), 2 * pc::TicksPerRetrace + 100 * pc::TicksPerMs);
  EXPECT_EQ(machine.retraces(), 9u);
  // A delay of zero must not move the clock or use up a retrace, so the wait that follows ends at
  // the tenth.
  machine.DelayMs(0);
  machine.WaitVerticalRetrace();
  EXPECT_EQ(machine.now(), pc::RetraceTime(10));
  ASSERT_EQ(retraces.size(), 10u);
  for (size_t i = 0; i < retraces.size(); ++i) EXPECT_EQ(retraces[i].at, pc::RetraceTime(i + 1));
  EXPECT_NEAR(pc::RetraceHz, 70.086, 0.0005);
}

// Each call steps the seed to seed * 134775813 + 1, modulo 2^32, giving 1 and then 134775814. The
// results match range * seed / 2^32 rounded down: 140 * 134775814 / 2^32 is 4.39, hence 4. The
// last check spells out the third seed, its unsigned arithmetic wrapping in the same way.
TEST(RunTime, RandomBelowStartsFromSeedZero) {
  Fixture f;
  EXPECT_EQ(f.machine.RandomBelow(320), 0);
  EXPECT_EQ(f.machine.RandomBelow(140), 4);
  EXPECT_EQ(f.machine.RandomBelow(3), 2);
  EXPECT_EQ(f.machine.randSeed(), (134775813u + 1u) * 134775813u + 1u);
}

// The mode is set before the first allocation, so a run that fails at either call ends in graphics
// mode. Writing byte 63999 touches the very end of the first block.
void AllocateTwice() {
  StartRunTime();
  SetVideoMode(VideoModeGraphics);
  uint8_t* first = AllocateBlock(64000);
  first[63999] = 1;
  AllocateBlock(64000);
  ExitToDos(0);
}

// The place names the call that failed: each of the two calls has its own.
TEST(RunTime, AFailedAllocationEndsTheRunWithRuntimeError203) {
  std::vector<std::string> places;
  // 0 lets both allocations succeed, 1 fails the first and 2 the second.
  for (const int failing : {0, 1, 2}) {
    pc::HeadlessRun run;
    run.setup.failAllocation = failing;
    // The capture has to surround the whole run and be collected in each round, since googletest
    // allows only one capture of stderr at a time.
    testing::internal::CaptureStderr();
    const pc::RunResult result = pc::RunHeadless(&AllocateTwice, run);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (failing == 0) {
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(result.exitCode, 203) << "allocation " << failing;
      EXPECT_TRUE(
          test_support::MatchesWhole(errors, "Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"))
          << errors;
      places.push_back(errors);
      EXPECT_EQ(result.finalDisplay.mode, VideoModeGraphics);  // the display is not restored
    }
  }
  // Stops the test here if a message is missing, before the two are indexed.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_NE(places[0], places[1]);
}

}  // namespace

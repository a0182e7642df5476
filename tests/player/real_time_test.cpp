// The machine's real-time clock against a fake one, and what a front end hands the machine.
#include "platform/player/real_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "fake_sleeper.h"
#include "platform/player/link.h"

namespace pc::player {
namespace {

using namespace std::chrono_literals;

TEST(RealTime, TicksConvertExactly) {
  EXPECT_EQ(TicksToDuration(PixelClockHz), 1s);
  EXPECT_EQ(TicksToDuration(TicksPerMs), 1ms);
  EXPECT_EQ(TicksToDuration(1007), 40'000ns);
  // 25,175 retraces take exactly 359.2 s.
  EXPECT_EQ(TicksToDuration(RetraceTime(25'175)), 359'200ms);
  for (Ticks ticks : {Ticks{0}, Ticks{1}, Ticks{1006}, TicksPerRetrace, RetraceTime(100'000)}) {
    EXPECT_EQ(DurationToTicks(TicksToDuration(ticks)), ticks) << ticks;
  }
  EXPECT_EQ(DurationToTicks(-5ms), 0u);
}

// Each retrace is waited for from the start, so wakeups up to 2 ms late and 3 ms of work
// per frame never add up: after 100,000 retraces the clock is where the first one left it.
TEST(RealTime, NoDriftOver100000Retraces) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  const Nanoseconds start = sleeper.Now();
  for (uint64_t n = 1; n <= 100'000; ++n) {
    clock.WaitUntil(RetraceTime(n));
    const Nanoseconds due = start + TicksToDuration(RetraceTime(n));
    ASSERT_GE(sleeper.Now(), due) << n;
    ASSERT_LE(sleeper.Now(), due + 2ms) << n;
    sleeper.Pass(3ms);
  }
  EXPECT_EQ(sleeper.sleeps, 100'000);
  // 100,000 / 70.0863... s = 1,426.812... s, to the nanosecond.
  EXPECT_EQ(TicksToDuration(RetraceTime(100'000)), 1'426'812'313'803ns);
  EXPECT_EQ(clock.TicksAt(start + 1'426'812'313'803ns), RetraceTime(100'000));
}

// Stopped for two seconds, the machine carries on at its pace instead of racing through
// 140 retraces; a short hiccup is caught up.
TEST(RealTime, FarBehindTheMachineSkipsTheTimeItMissed) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  clock.WaitUntil(RetraceTime(10));
  sleeper.Pass(2s);
  clock.WaitUntil(RetraceTime(11));  // 2 s late: due now, from here on
  const Nanoseconds resumed = sleeper.Now();
  const int sleepsBefore = sleeper.sleeps;
  clock.WaitUntil(RetraceTime(12));
  EXPECT_EQ(sleeper.sleeps, sleepsBefore + 1);
  EXPECT_GE(sleeper.Now() - resumed, TicksToDuration(TicksPerRetrace));

  sleeper.Pass(50ms);  // a hiccup of three and a half retraces
  const int sleepsAfterHiccup = sleeper.sleeps;
  clock.WaitUntil(RetraceTime(13));
  clock.WaitUntil(RetraceTime(14));
  clock.WaitUntil(RetraceTime(15));
  EXPECT_EQ(sleeper.sleeps, sleepsAfterHiccup);  // no sleep: catching up
}

// Paused, no tick falls due and the clock's reading stands still; going on, the machine
// carries on from where it stood. At 2x a retrace is due in half the time, at 1/4x in four
// times; at max at once.
TEST(RealTime, PauseAndSpeedMoveMachineTimeOnlyAsAsked) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  clock.WaitUntil(RetraceTime(10));
  clock.SetPaused(true);
  const Ticks paused = clock.TicksAt(sleeper.Now());
  sleeper.Pass(5s);
  EXPECT_EQ(clock.TicksAt(sleeper.Now()), paused);
  EXPECT_EQ(clock.TimeOf(RetraceTime(11)), Sleeper::Forever);
  sleeper.onForever = [&] { clock.SetPaused(false); };
  const Nanoseconds resumed = sleeper.Now();
  clock.WaitUntil(RetraceTime(11));  // sleeps until the hook goes on, then until it is due
  EXPECT_LE(sleeper.Now() - resumed, TicksToDuration(RetraceTime(11) - paused) + 2ms);

  const struct {
    Speed speed;
    int numerator;
    int denominator;
  } speeds[] = {{Speed::Double, 1, 2}, {Speed::Quarter, 4, 1}, {Speed::Normal, 1, 1}};
  uint64_t retrace = 11;
  for (const auto& s : speeds) {
    clock.SetSpeed(s.speed);
    const Nanoseconds from = sleeper.Now();
    const Ticks start = clock.TicksAt(from);
    retrace += 70;
    clock.WaitUntil(RetraceTime(retrace));
    const Nanoseconds expected =
        TicksToDuration(RetraceTime(retrace) - start) * s.numerator / s.denominator;
    EXPECT_GE(sleeper.Now() - from, expected) << SpeedName(s.speed);
    EXPECT_LE(sleeper.Now() - from, expected + 2ms) << SpeedName(s.speed);
  }
  clock.SetSpeed(Speed::Unlimited);
  const int sleeps = sleeper.sleeps;
  clock.WaitUntil(RetraceTime(retrace + 10'000));
  EXPECT_EQ(sleeper.sleeps, sleeps);
}

// Running ahead (a step, a seek) every tick up to the target is due at once; then the pace
// goes on from the target: paused, nothing more; playing, the next retrace a period later.
TEST(RealTime, RunningAheadEndsAtItsTargetAndThePaceGoesOnFromThere) {
  FakeSleeper sleeper;
  MachineClock clock(sleeper);
  clock.Start();
  clock.SetPaused(true);
  clock.RunAheadTo(RetraceTime(700));
  const int sleeps = sleeper.sleeps;
  for (uint64_t n = 1; n <= 700; ++n) clock.WaitUntil(RetraceTime(n));
  EXPECT_EQ(sleeper.sleeps, sleeps);
  EXPECT_TRUE(clock.runningAhead());
  EXPECT_EQ(clock.TicksAt(sleeper.Now()), RetraceTime(700));
  bool slept = false;
  sleeper.onForever = [&] {
    slept = true;
    clock.SetPaused(false);
  };
  const Nanoseconds arrived = sleeper.Now();
  clock.WaitUntil(RetraceTime(701));
  EXPECT_TRUE(slept);
  EXPECT_FALSE(clock.runningAhead());
  EXPECT_GE(sleeper.Now() - arrived, TicksToDuration(TicksPerRetrace));
  EXPECT_LE(sleeper.Now() - arrived, TicksToDuration(TicksPerRetrace) + 2ms);
}

// A machine that takes key bytes at every retrace, as a program's waits do, and notes them.
struct Delivered {
  uint8_t byte = 0;
  Ticks at = 0;
  bool operator==(const Delivered&) const = default;
};

std::vector<Delivered> TakeBytes(PlayerLink& link, uint64_t from, uint64_t to) {
  std::vector<Delivered> bytes;
  const DisplayState display;
  for (uint64_t n = from; n <= to; ++n) {
    link.WaitUntil(RetraceTime(n));
    uint8_t byte = 0;
    Ticks at = 0;
    while (link.NextKeyByte(RetraceTime(n), byte, at)) bytes.push_back({byte, at});
    link.Retrace(display, n);
  }
  return bytes;
}

constexpr KeyCode UpArrow{0x48, true};
constexpr KeyCode LetterA{0x1E, false};

TEST(PlayerLink, TypedKeysReachTheKeyboardOnAWholeMillisecondAfterWhatWasAsked) {
  FakeSleeper sleeper;
  PlayerLink link(sleeper, [] {});
  link.Start();
  const Nanoseconds start = sleeper.Now();
  uint8_t byte = 0;
  Ticks at = 0;

  // The Up arrow pressed 20.3 ms into the run: both bytes at 21 ms, in order.
  link.QueueKey(UpArrow, true, start + 20'300us);
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(1), byte, at));  // 14.3 ms: not yet
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(2), byte, at));
  EXPECT_EQ(byte, 0xE0);
  EXPECT_EQ(at, 21 * TicksPerMs);
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(2), byte, at));
  EXPECT_EQ(byte, 0x48);
  EXPECT_EQ(at, 21 * TicksPerMs);
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(2), byte, at));

  // Stamped before the moment the machine was told had no more bytes (28.5 ms): at the
  // next whole millisecond after it.
  link.QueueKey(UpArrow, false, start + 25ms);
  EXPECT_TRUE(link.NextKeyByte(RetraceTime(3), byte, at));
  EXPECT_EQ(at, 29 * TicksPerMs);
  EXPECT_TRUE(link.NextKeyByte(RetraceTime(3), byte, at));
  EXPECT_EQ(byte, 0xC8);

  // Two events at once (a tap sent in one go) come a millisecond apart, as on a keyboard.
  link.QueueKey(LetterA, true, start + 50'100us);
  link.QueueKey(LetterA, false, start + 50'200us);
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(5), byte, at));
  EXPECT_EQ(byte, 0x1E);
  EXPECT_EQ(at, 51 * TicksPerMs);
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(5), byte, at));
  EXPECT_EQ(byte, 0x9E);
  EXPECT_EQ(at, 52 * TicksPerMs);

  EXPECT_FALSE(link.QuitRequested());
  link.RequestQuit();
  EXPECT_TRUE(link.QuitRequested());
}

// A seek back ends the run and replays it: the fresh run gets the very bytes at the very
// moments of the first, script and typed keys alike; a key typed after the seek replaces the
// typed events of the old future but not the script's.
TEST(PlayerLink, ASeekBackReplaysTheKeysOfTheRunAndATypedKeyReplacesTheOldFuture) {
  FakeSleeper sleeper;
  const std::vector<ScriptedKey> script = {
      {ScriptedKey::Action::Tap, KeyCode{0x39, false}, 20, 0},   // space at r20
      {ScriptedKey::Action::Tap, KeyCode{0x01, false}, 300, 0},  // esc at r300
  };
  PlayerLink link(
      sleeper, [] {}, script);
  link.Start();
  const Nanoseconds start = sleeper.Now();
  link.QueueKey(LetterA, true, start + 1s);
  link.QueueKey(LetterA, false, start + 1100ms);
  const std::vector<Delivered> first = TakeBytes(link, 1, 100);
  link.QueueKey(UpArrow, true, sleeper.Now() + 10ms);
  const std::vector<Delivered> later = TakeBytes(link, 101, 200);
  ASSERT_EQ(first.size(), 4u);  // space, A
  ASSERT_FALSE(later.empty());

  ASSERT_TRUE(link.SeekTo(90));
  EXPECT_TRUE(link.QuitRequested());  // the run ends as a quit ends it
  ASSERT_TRUE(link.AwaitRestart());
  EXPECT_FALSE(link.QuitRequested());
  const int sleeps = sleeper.sleeps;
  EXPECT_EQ(TakeBytes(link, 1, 100), first);  // up to the target at once, then on time
  EXPECT_EQ(TakeBytes(link, 101, 200), later);
  EXPECT_GT(sleeper.sleeps, sleeps);

  // Seek back again and type A at once, before the Up arrow's moment: the Up arrow of the old
  // future goes, esc stays.
  ASSERT_TRUE(link.SeekTo(100));
  ASSERT_TRUE(link.AwaitRestart());
  TakeBytes(link, 1, 100);
  link.QueueKey(LetterA, true, sleeper.Now());
  TakeBytes(link, 101, 400);
  const std::vector<KeyScript::Event> events = link.KeyEvents();
  ASSERT_EQ(events.size(), 7u);
  EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                           [](const KeyScript::Event& e) { return e.key.scanCode == 0x48; }));
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const KeyScript::Event& e) { return !e.typed; }),
            4);
  EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                             [](const auto& a, const auto& b) { return a.at < b.at; }));
}

// The viewer's keys act on where the keys before them have sent the machine, however far its
// pictures are behind (a loaded machine): a pause still plays the retraces that fell due
// before it, a step goes one past them, a second seek forward adds to the first, and the
// picture of a seek back is there only once its replay has come to it.
TEST(PlayerLink, KeysCountFromWhereTheMachineIsBoundNotFromItsLatePicture) {
  FakeSleeper sleeper;
  PlayerLink link(sleeper, [] {});
  link.Start();
  TakeBytes(link, 1, 10);
  sleeper.Pass(TicksToDuration(RetraceTime(20)));  // r30 is due, the last picture is r10's
  link.SetPaused(true);
  EXPECT_EQ(link.Position(), 30u);
  EXPECT_FALSE(link.Arrived());
  link.Step();
  EXPECT_EQ(link.Position(), 31u);
  TakeBytes(link, 11, 30);
  EXPECT_FALSE(link.Arrived());
  TakeBytes(link, 31, 31);  // would sleep for ever had the step been lost
  EXPECT_TRUE(link.Arrived());

  ASSERT_TRUE(link.SeekTo(link.Position() + 70));
  ASSERT_TRUE(link.SeekTo(link.Position() + 70));
  EXPECT_EQ(link.Position(), 171u);
  TakeBytes(link, 32, 170);
  EXPECT_FALSE(link.Arrived());
  TakeBytes(link, 171, 171);
  EXPECT_TRUE(link.Arrived());

  ASSERT_TRUE(link.SeekTo(60));
  EXPECT_EQ(link.Position(), 60u);
  EXPECT_FALSE(link.Arrived());
  ASSERT_TRUE(link.AwaitRestart());
  EXPECT_FALSE(link.Arrived());
  TakeBytes(link, 1, 59);
  EXPECT_EQ(link.Position(), 60u);
  EXPECT_FALSE(link.Arrived());  // the newest picture is still the old future's r171
  TakeBytes(link, 60, 60);
  EXPECT_TRUE(link.Arrived());
  DisplayState shown;
  uint64_t retrace = 0;
  ASSERT_TRUE(link.TakePicture(shown, retrace));
  EXPECT_EQ(retrace, 60u);
}

// After the program's run, the link waits in the sleeper (the page has no other thread to
// wait on), until the front end's call in the sleep asks for a seek back or a quit.
TEST(PlayerLink, AfterTheRunItSleepsUntilASeekBackOrAQuit) {
  FakeSleeper sleeper;
  PlayerLink link(sleeper, [] {});
  link.Start();
  link.Retrace(DisplayState{}, 10);
  sleeper.onForever = [&link] { EXPECT_TRUE(link.SeekTo(5)); };
  ASSERT_TRUE(link.AwaitRestart());
  EXPECT_EQ(link.Position(), 5u);
  sleeper.onForever = [&link] { link.RequestQuit(); };
  const int sleeps = sleeper.sleeps;
  EXPECT_FALSE(link.AwaitRestart());
  EXPECT_EQ(sleeper.sleeps, sleeps + 1);
}

TEST(PlayerLink, TheNewestPictureReplacesOnesNotYetShown) {
  FakeSleeper sleeper;
  int wakes = 0;
  PlayerLink link(sleeper, [&wakes] { ++wakes; });
  DisplayState display;
  display.mode = 0x13;
  display.video.pixels[0] = 1;
  link.Retrace(display, 1);
  display.video.pixels[0] = 2;
  link.Retrace(display, 2);
  EXPECT_EQ(wakes, 2);

  DisplayState shown;
  uint64_t retrace = 0;
  ASSERT_TRUE(link.TakePicture(shown, retrace));
  EXPECT_EQ(retrace, 2u);
  EXPECT_EQ(shown.video.pixels[0], 2);
  EXPECT_FALSE(link.TakePicture(shown, retrace));
  display.mode = 0x03;
  link.Finish(display, 3);
  ASSERT_TRUE(link.TakePicture(shown, retrace));
  EXPECT_EQ(shown.mode, 0x03);
}

}  // namespace
}  // namespace pc::player

// The viewer against a fake front end: what its keys do to the run and to the display, the
// screenshot that waits for the machine, and the text screen left blinking after the end.
#include "platform/player/viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_sleeper.h"
#include "platform/core/key_positions.h"

namespace pc::player {
namespace {

using namespace std::chrono_literals;

class FakeFrontEnd final : public FrontEnd {
 public:
  void Show(const IndexedPicture&) override { ++shown; }
  void ShowLines(const std::vector<std::string>& shownLines) override { lines = shownLines; }
  void ToggleFullscreen() override { ++fullscreens; }
  void ChangeView(ViewerAction action) override { views.push_back(action); }
  std::string ViewLine() const override { return "sharp 4x"; }
  void SaveScreenshot(const DisplayState&, uint64_t retrace) override { shots.push_back(retrace); }
  void Wake() override { ++wakes; }
  std::vector<std::string> ShareMoment(uint64_t retrace,
                                       const std::vector<KeyScript::Event>& events) override {
    moments.push_back(retrace);
    momentEvents = events;
    return {"the link"};
  }

  int shown = 0;
  std::vector<uint64_t> moments;
  std::vector<KeyScript::Event> momentEvents;
  std::vector<std::string> lines;
  int fullscreens = 0;
  std::vector<ViewerAction> views;
  std::vector<uint64_t> shots;
  int wakes = 0;
};

constexpr uint16_t F(int n) {
  return static_cast<uint16_t>(static_cast<int>(KeyPosition::F1) + n - 1);
}
constexpr uint16_t LetterA = static_cast<uint16_t>(KeyPosition::A);

struct ViewerFixture : ::testing::Test {
  void Tap(uint16_t position) {
    viewer.Key({position, true, false});
    viewer.Key({position, false, false});
  }

  FakeSleeper sleeper;
  FakeFrontEnd frontEnd;
  ViewerOptions options;
  Viewer viewer{sleeper, frontEnd, options};
  PlayerLink& link = viewer.link();
};

TEST_F(ViewerFixture, HelpShowsTheStatusTheViewAndTheKeysUntilHiddenAndTheStatusTimesOut) {
  link.Start();
  link.Retrace(DisplayState{}, 140);
  Tap(F(1));
  ASSERT_EQ(frontEnd.lines.size(), 17u);
  EXPECT_EQ(frontEnd.lines[0], "Playing  r140  2.00 s  1x");
  EXPECT_EQ(frontEnd.lines[1], "sharp 4x");
  EXPECT_EQ(frontEnd.lines[2], "");
  EXPECT_EQ(frontEnd.lines[3], "F1               these keys on the screen (again: hide them)");
  EXPECT_EQ(frontEnd.lines[16], "PrtScr, Ctrl+F5  screenshot");

  Tap(F(1));  // hidden; the status stays its while
  EXPECT_EQ(frontEnd.lines.size(), 2u);
  Tap(F(8));
  EXPECT_EQ(frontEnd.lines[0], "Playing  r140  2.00 s  2x");
  sleeper.Pass(1999ms);
  viewer.Update();
  EXPECT_EQ(frontEnd.lines.size(), 2u);
  EXPECT_EQ(viewer.WaitMs(), 1);
  sleeper.Pass(1ms);
  viewer.Update();
  EXPECT_TRUE(frontEnd.lines.empty());

  Tap(F(9));
  Tap(F(11));
  EXPECT_EQ(frontEnd.views, std::vector{ViewerAction::NextScaling});
  EXPECT_EQ(frontEnd.fullscreens, 1);
}

TEST_F(ViewerFixture, NoSeekingBackWhileRecording) {
  ViewerOptions recording;
  recording.seekBack = false;
  Viewer recorded(sleeper, frontEnd, recording);
  recorded.link().Start();
  recorded.link().Retrace(DisplayState{}, 300);
  recorded.Key({F(5), true, false});
  ASSERT_EQ(frontEnd.lines.size(), 3u);
  EXPECT_EQ(frontEnd.lines[2], "no seeking back while recording");
  EXPECT_FALSE(recorded.link().RestartWanted());
  recorded.Key({F(6), true, false});  // forward is fine
  EXPECT_EQ(frontEnd.lines.size(), 2u);
  EXPECT_EQ(recorded.link().Position(), 370u);
}

// A screenshot typed after a step waits until the machine is there; the keys typed after it
// wait with it, and reach the keyboard only once it is taken.
TEST_F(ViewerFixture, AScreenshotWaitsForTheMachineAndTheKeysAfterItWaitWithIt) {
  link.Start();
  link.Retrace(DisplayState{}, 10);
  viewer.ShowNewest();
  Tap(F(3));  // pauses and steps to r11
  viewer.Key({static_cast<uint16_t>(KeyPosition::PrintScreen), true, false});
  Tap(LetterA);
  Tap(F(2));  // continue, once the screenshot is taken
  viewer.Update();
  EXPECT_TRUE(frontEnd.shots.empty());
  EXPECT_TRUE(link.Status().paused);
  EXPECT_EQ(viewer.WaitMs(), 5);
  uint8_t byte = 0;
  Ticks at = 0;
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(11), byte, at));

  link.Retrace(DisplayState{}, 11);
  viewer.Update();
  EXPECT_EQ(frontEnd.shots, std::vector<uint64_t>{11});
  EXPECT_FALSE(link.Status().paused);
  ASSERT_TRUE(link.NextKeyByte(RetraceTime(1000), byte, at));
  EXPECT_EQ(byte, 0x1E);
}

// The moment's link, like a screenshot, is of where the keys before it sent the machine, with
// the key events so far; its lines stay on the display for ten seconds.
TEST_F(ViewerFixture, TheMomentsLinkWaitsForTheMachineAndStaysOnTheDisplay) {
  link.Start();
  link.Retrace(DisplayState{}, 10);
  viewer.ShowNewest();
  sleeper.Pass(5ms);
  Tap(LetterA);
  Tap(F(3));  // pauses and steps to r11
  viewer.Key({static_cast<uint16_t>(KeyPosition::LeftShift), true, false});
  Tap(F(2));
  viewer.Key({static_cast<uint16_t>(KeyPosition::LeftShift), false, false});
  viewer.Update();
  EXPECT_TRUE(frontEnd.moments.empty());
  EXPECT_TRUE(link.Status().paused);  // Shift+F2 is not a pause

  uint8_t byte = 0;
  Ticks at = 0;
  while (link.NextKeyByte(RetraceTime(11), byte, at)) {
  }
  link.Retrace(DisplayState{}, 11);
  viewer.Update();
  EXPECT_EQ(frontEnd.moments, std::vector<uint64_t>{11});
  EXPECT_EQ(frontEnd.momentEvents.size(), 2u);  // A's press and release
  EXPECT_EQ(frontEnd.lines.back(), "the link");
  sleeper.Pass(9s);
  viewer.Update();
  EXPECT_EQ(frontEnd.lines.back(), "the link");
  sleeper.Pass(2s);
  viewer.Update();
  EXPECT_TRUE(frontEnd.lines.empty());
}

// Opened at a moment, the run is paused from its start and runs ahead to that retrace, no
// picture on the way taken.
TEST_F(ViewerFixture, OpenedAtAMomentTheRunIsPausedThereWithNoPictureOnTheWay) {
  ViewerOptions at;
  at.openAt = 3;
  Viewer opened{sleeper, frontEnd, at};
  PlayerLink& runLink = opened.link();
  runLink.Start();
  sleeper.Pass(1s);  // the retraces that real time made due meanwhile are not played
  opened.Play([&] {
    // Paused, the machine goes no further than r3 (a wait for r4 would sleep for ever).
    for (uint64_t n = 1; n <= 3; ++n) {
      runLink.WaitUntil(RetraceTime(n));
      DisplayState display{};
      display.dac[0].red = static_cast<uint8_t>(n);
      runLink.Retrace(display, n);
      DisplayState taken{};
      uint64_t retrace = 0;
      EXPECT_EQ(runLink.TakePicture(taken, retrace), n == 3) << n;
    }
    EXPECT_EQ(runLink.clock().Destination(), std::optional<Ticks>(RetraceTime(3)));
    runLink.RequestQuit();
    return 0;
  });
  EXPECT_TRUE(runLink.Status().paused);
  EXPECT_EQ(runLink.Status().retrace, 3u);
  EXPECT_EQ(runLink.Position(), 3u);
}

// After the end the text screen left on the front end blinks as the monitor counts on, and
// the front end looks again when the next change is due; a key then dismisses it.
TEST_F(ViewerFixture, TheLeftTextScreenBlinksAndAKeyDismissesIt) {
  link.Start();
  sleeper.onForever = [this] { link.RequestQuit(); };
  DisplayState text;
  text.mode = 0x03;
  EXPECT_EQ(viewer.Play([&] {
    link.Finish(text, 20);
    return 7;
  }),
            7);
  EXPECT_TRUE(viewer.programDone());
  EXPECT_GE(frontEnd.wakes, 1);
  viewer.ShowNewest();
  EXPECT_EQ(frontEnd.shown, 1);
  viewer.ShowLeftScreen();
  EXPECT_EQ(frontEnd.shown, 1);  // r20's phase until r24
  sleeper.Pass(TicksToDuration(RetraceTime(24)));
  viewer.ShowLeftScreen();
  EXPECT_EQ(frontEnd.shown, 2);
  // The next change may come at r32: 8 retraces (114.1 ms) on.
  EXPECT_EQ(viewer.WaitMs(), 115);

  Tap(F(2));  // the viewer's key does not dismiss it
  EXPECT_FALSE(viewer.dismissed());
  Tap(LetterA);
  EXPECT_TRUE(viewer.dismissed());
}

TEST_F(ViewerFixture, AtASteadyPaceTheFrontEndLooksJustAfterTheNextRetraceIsDue) {
  link.Start();
  link.Retrace(DisplayState{}, 1);
  EXPECT_EQ(frontEnd.wakes, 0);  // it looks by itself
  viewer.ShowNewest();
  // r2 is due 28.5 ms after the start.
  EXPECT_EQ(viewer.WaitMs(), 30);
  Tap(F(2));
  link.Retrace(DisplayState{}, 2);
  EXPECT_EQ(frontEnd.wakes, 1);  // paused: a picture wakes it
}

}  // namespace
}  // namespace pc::player

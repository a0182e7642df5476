// The viewer against a fake front end: what its keys do to the run and to the display, the
// screenshot that waits for the machine, and the text screen left blinking after the end.
#include "platform/player/viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  void ShowLines(const std::vector<std::string>& shownLines, OverlayCorner where) override {
    lines = shownLines;
    corner = where;
  }
  void ToggleFullscreen() override { ++fullscreens; }
  void ChangeView(ViewerAction action) override { views.push_back(action); }
  std::string ViewLine() const override { return "sharp 4x"; }
  std::string SaveScreenshot(const DisplayState&, uint64_t retrace) override {
    shots.push_back(retrace);
    return "saved shot-" + std::to_string(shots.size()) + ".png";
  }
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
  OverlayCorner corner = OverlayCorner::TopLeft;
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
  ASSERT_EQ(frontEnd.lines.size(), 18u);
  EXPECT_EQ(frontEnd.lines[0], "Playing  r140  2.00 s  1x");
  EXPECT_EQ(frontEnd.lines[1], "sharp 4x");
  EXPECT_EQ(frontEnd.lines[2], "");
  EXPECT_EQ(frontEnd.lines[3], "Keys of the viewer (they never reach the program):");
  EXPECT_EQ(frontEnd.lines[4], "F1               these keys on the screen (again: hide them)");
  EXPECT_EQ(frontEnd.lines[17], "Ctrl+F5, PrtScr  screenshot");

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
  EXPECT_EQ(frontEnd.lines, (std::vector<std::string>{"Seeking  r10  0.14 s  1x", "sharp 4x"}));
  EXPECT_TRUE(link.Status().paused);
  EXPECT_EQ(viewer.WaitMs(), 5);
  uint8_t byte = 0;
  Ticks at = 0;
  EXPECT_FALSE(link.NextKeyByte(RetraceTime(11), byte, at));

  link.Retrace(DisplayState{}, 11);
  viewer.Update();
  EXPECT_EQ(frontEnd.shots, std::vector<uint64_t>{11});
  // What became of the shot is said with the status (cleared by the key after it, F2).
  link.SetPaused(true);
  viewer.Key({static_cast<uint16_t>(KeyPosition::PrintScreen), true, false});
  viewer.Update();
  ASSERT_EQ(frontEnd.lines.size(), 3u);
  EXPECT_EQ(frontEnd.lines[2], "saved shot-2.png");
  link.SetPaused(false);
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

// From the first picture the display says for five seconds how to get the keys' help while
// it says nothing else, and the front end looks again when that is over.
TEST_F(ViewerFixture, TheFirstPictureSaysHowToGetTheKeysForFiveSeconds) {
  link.Start();
  viewer.Update();
  EXPECT_TRUE(frontEnd.lines.empty());  // nothing before a picture
  sleeper.Pass(1s);
  link.Retrace(DisplayState{}, 70);
  viewer.ShowNewest();
  viewer.Update();
  EXPECT_EQ(frontEnd.lines, std::vector<std::string>{"F1: the keys"});
  EXPECT_EQ(frontEnd.corner, OverlayCorner::TopLeft);
  sleeper.Pass(4999ms);
  viewer.Update();
  EXPECT_EQ(frontEnd.lines, std::vector<std::string>{"F1: the keys"});
  Tap(F(1));  // the help and the status instead
  EXPECT_EQ(std::count(frontEnd.lines.begin(), frontEnd.lines.end(), "F1: the keys"), 0);
  Tap(F(1));
  EXPECT_EQ(frontEnd.lines.size(), 2u);
  EXPECT_LE(viewer.WaitMs(), 1);
  sleeper.Pass(1ms);
  viewer.Update();
  EXPECT_EQ(frontEnd.lines.size(), 2u);  // the status alone, its two seconds
  sleeper.Pass(2s);
  viewer.Update();
  EXPECT_TRUE(frontEnd.lines.empty());
}

// The help lists the program's own keys first, in the words the front end passes (those of
// the program's --help), then the viewer's.
TEST_F(ViewerFixture, TheHelpListsTheProgramsKeysBeforeTheViewers) {
  ViewerOptions described;
  // A program's words may be long: every one of them is in the help.
  const std::string longWords(300, 'w');
  described.programKeys = {{"Escape", "ends the animation"}, {"any other key", longWords}};
  Viewer shown(sleeper, frontEnd, described);
  shown.link().Start();
  shown.link().Retrace(DisplayState{}, 1);
  shown.Key({F(1), true, false});
  ASSERT_GE(frontEnd.lines.size(), 9u);
  EXPECT_EQ(
      std::vector<std::string>(frontEnd.lines.begin() + 2, frontEnd.lines.begin() + 9),
      (std::vector<std::string>{"", "Keys of the program:", "Escape           ends the animation",
                                "any other key    " + longWords, "",
                                "Keys of the viewer (they never reach the program):",
                                "F1               these keys on the screen (again: hide them)"}));
}

// From the program's end the foot of the display says what the front end chose (how to
// close the window) until a key dismisses it; a viewer key's status says the run has ended.
TEST_F(ViewerFixture, AfterTheEndTheFootSaysWhatAKeyDoes) {
  ViewerOptions closing;
  closing.endHint = "press a key to close the window";
  Viewer ended(sleeper, frontEnd, closing);
  PlayerLink& endedLink = ended.link();
  endedLink.Start();
  sleeper.onForever = [&] { endedLink.RequestQuit(); };
  DisplayState text;
  text.mode = 0x03;
  ended.Play([&] {
    endedLink.Finish(text, 1387);
    return 0;
  });
  ended.ShowNewest();
  sleeper.Pass(10s);
  ended.Update();
  EXPECT_EQ(frontEnd.lines, std::vector<std::string>{"press a key to close the window"});
  EXPECT_EQ(frontEnd.corner, OverlayCorner::BottomLeft);
  ended.Key({F(2), true, false});
  EXPECT_EQ(frontEnd.corner, OverlayCorner::TopLeft);
  ASSERT_EQ(frontEnd.lines.size(), 3u);
  EXPECT_EQ(frontEnd.lines[0].substr(0, 13), "Ended  r1387 ");
  EXPECT_EQ(frontEnd.lines[2], "press a key to close the window");
  sleeper.Pass(2s);
  ended.Update();
  EXPECT_EQ(frontEnd.corner, OverlayCorner::BottomLeft);
  EXPECT_FALSE(ended.dismissed());
  ended.Key({LetterA, true, false});
  EXPECT_TRUE(ended.dismissed());
}

}  // namespace
}  // namespace pc::player

// The program in real time on the page, under the player's viewer, the window's own: its
// link between the program and the page (the clock on the PageSleeper, the keys it stamps,
// the newest picture, seeks by replay), its key router and its actions and display. The page
// is its front end: it shows the pictures and the display's lines over them, and turns full
// screen on and off when told. Everything runs on the page's one thread: the program between
// its sleeps, the page's calls (keys, looks) while the program sleeps; every call that
// changes what the program waits for nudges the sleeper, so the program looks again once the
// call has returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page_overlay.h"
#include "page_picture.h"
#include "page_sleeper.h"
#include "platform/core/headless_run.h"
#include "platform/player/viewer.h"

namespace pc::web {

// What a key event asks of the page itself, as bits.
enum PageDoes : int {
  PageDoesNothing = 0,
  PageToggleFullscreen = 1,  // full screen on or off
  PageOffersAnother = 2,     // a key after the program's end: play again or choose another
};

class PageRun final : public player::FrontEnd {
 public:
  struct Setup {
    // Key events that every run of the program plays.
    std::vector<ScriptedKey> script = {};
    // Not 0: the run opens paused on the picture of that retrace (a moment's link), and while
    // it stays paused there the first key that is not the viewer's goes on (it does not reach
    // the program).
    uint64_t openAt = 0;
    // The program's own keys, which the help lists before the viewer's.
    std::vector<player::KeyHelpLine> programKeys = {};
    // The page is played by touch, where there is likely no F1 to get the keys' help with:
    // no hint at the start says to press it (the on-screen controls are there to be seen).
    bool touch = false;
  };
  explicit PageRun(const Setup& setup);

  // Runs the program, again from the start for every seek back, until the page asks to quit
  // (a run that has ended waits for either); the last run's result.
  RunResult Run(ProgramEntry entry, const MachineSetup& setup);

  // A key went down or up (`repeat`: the browser's own repeat of a key held down, which the
  // emulated keyboard's typematic makes unneeded) at the position the browser names.
  int Key(const char* code, bool pressed, bool repeat);
  // Looks at the run: the newest picture, the display, the left screen's blinking; true when
  // the picture differs from what the page has.
  bool Look();
  // How long the page may wait before it looks again without being told.
  int WaitMs() const { return viewer_.WaitMs(); }
  void Quit() { viewer_.link().RequestQuit(); }
  // The embedding page's commands: pause or go on; go to retrace `retrace`, paused.
  void SetPaused(bool paused);
  // A click on the picture: goes on where a moment's link opened the run paused.
  void GoOn();
  void SeekTo(uint64_t retrace);
  // The link to the moment shown, as the viewer's key gives it (the page's control).
  void LinkMoment() { viewer_.Do(player::ViewerAction::LinkMoment); }

  // A key pressed on the screen (a tap on the picture, an on-screen button) stays down until
  // the machine has run ScreenKeyHoldRetraces retraces since it went down, at whatever speed
  // and however long it is paused meanwhile. A program that samples the keyboard port
  // instead of reading its queue (vector looks once a frame, at the retrace) sees a press
  // only while it is down: a finger's tap is over in a few milliseconds and falls between two
  // looks more often than not, as a key tapped as briefly on DOS would; held for three
  // retraces of machine time, the press spans at least two looks.
  static constexpr uint64_t ScreenKeyHoldRetraces = 3;
  // The machine's time now, in ticks: where a key pressed on the screen went down.
  Ticks MachineTicks() const;
  // How long yet, in ms of the page's clock, a key pressed on the screen at tick `down` must
  // stay down: 0 when it may go up now, -1 while the machine is paused short of it.
  int ScreenKeyHoldMs(Ticks down) const;

  // What the page's tests read: where the run is and what the display says, as JSON.
  std::string StateJson();

  PagePicture& picture() { return picture_; }
  PageOverlay& overlay() { return overlay_; }

  // player::FrontEnd
  void Show(const IndexedPicture& picture) override { picture_.Show(picture); }
  void ShowLines(const std::vector<std::string>& lines, player::OverlayCorner corner) override {
    overlay_.SetLines(lines, corner);
  }
  void ToggleFullscreen() override { does_ |= PageToggleFullscreen; }
  // The page shows the picture one way only, and saves no screenshots.
  void ChangeView(player::ViewerAction) override {}
  std::string ViewLine() const override;
  std::string SaveScreenshot(const DisplayState&, uint64_t) override { return ""; }
  // The page copies and shows the link (its address is the page's own).
  std::vector<std::string> ShareMoment(uint64_t retrace,
                                       const std::vector<KeyScript::Event>& events) override;
  void Wake() override;

 private:
  PageSleeper sleeper_;
  player::Viewer viewer_;
  PagePicture picture_;
  PageOverlay overlay_;
  std::string name_;  // the program's
  int does_ = PageDoesNothing;
  bool ended_ = false;         // the last run of the program ended (a seek back may play it again)
  bool openedPaused_ = false;  // still paused where a moment's link opened it
};

}  // namespace pc::web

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
  // `openAt` not 0: the run opens paused on the picture of that retrace (a moment's link),
  // and while it stays paused there the first key that is not the viewer's goes on (it does
  // not reach the program).
  PageRun(const std::vector<ScriptedKey>& script, uint64_t openAt);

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

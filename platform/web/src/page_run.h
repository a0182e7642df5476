// The program in real time on the page: the player's link between the program and the page
// (its clock on the PageSleeper, the keys it stamps, the newest picture, seeks by replay) and
// its key router. Everything runs on the page's one thread: the program between its sleeps,
// the page's calls (keys, drawing) while the program sleeps; every call that changes what the
// program waits for nudges the sleeper, so the program looks again once the call returns.
#pragma once

#include <cstdint>
#include <vector>

#include "page_picture.h"
#include "page_sleeper.h"
#include "platform/core/headless_run.h"
#include "platform/player/key_router.h"
#include "platform/player/link.h"

namespace pc::web {

// What a key event asks of the page itself, as bits.
enum PageDoes : int {
  PageDoesNothing = 0,
  PageToggleFullscreen = 1,  // full screen on or off
  PageOffersAnother = 2,     // a key after the program's end: play again or choose another
};

class PageRun {
 public:
  explicit PageRun(const std::vector<ScriptedKey>& script);

  // Runs the program, again from the start for every seek back, until the page asks to quit
  // (a run that has ended waits for either); the last run's result.
  RunResult Run(ProgramEntry entry, const MachineSetup& setup);

  // A key went down or up (`repeat`: the browser's own repeat of a key held down, which the
  // emulated keyboard's typematic makes unneeded) at the position the browser names.
  int Key(const char* code, bool pressed, bool repeat);
  // Draws what the monitor shows now; true when it differs from what the page has.
  bool Draw();
  void Quit() { link_.RequestQuit(); }

  PagePicture& picture() { return picture_; }

 private:
  PageSleeper sleeper_;
  player::PlayerLink link_;
  player::KeyRouter router_;
  PagePicture picture_;
  bool programDone_ = false;
};

}  // namespace pc::web

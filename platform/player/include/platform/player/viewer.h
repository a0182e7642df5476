// The viewer of a real-time run, for every front end (the window, the page): it routes the
// key events the front end passes in (the viewer's keys act, the rest reach the emulated
// keyboard through the link), acts on the viewer's keys (pause, step, seeks, speeds, the
// keys' help), keeps the newest picture and the text screen a program left blinking, puts
// together the lines of the on-screen display, takes a screenshot once the machine has
// arrived where the keys before it sent it, and says when the front end should look again.
// What only a front end can do (show a picture and the display's lines, full screen, how
// the picture is scaled, save a screenshot, wake itself up) it asks of its FrontEnd.
//
// Threads: everything here is the front end's, called from one thread (the window's event
// loop; the page's calls between the program's waits), but Play (the program's side, which
// may be another thread) and the FrontEnd's Wake, which the program's side calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/display.h"
#include "platform/core/key_script.h"
#include "platform/player/blink.h"
#include "platform/player/key_bindings.h"
#include "platform/player/key_router.h"
#include "platform/player/link.h"
#include "platform/player/overlay.h"
#include "platform/player/real_time.h"

namespace pc::player {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows a picture (the one shown may come again).
  virtual void Show(const IndexedPicture& picture) = 0;
  // The on-screen display's lines over the picture (none: no display), in a box near that
  // corner (overlay.h's FitOverlay and OverlayPlace make and place it).
  virtual void ShowLines(const std::vector<std::string>& lines, OverlayCorner corner) = 0;
  virtual void ToggleFullscreen() = 0;
  // ViewerAction::NextScaling, ToggleAspect or ToggleCrt.
  virtual void ChangeView(ViewerAction action) = 0;
  // How the picture is shown, in the viewer's words (the display's second line).
  virtual std::string ViewLine() const = 0;
  // Saves a screenshot; returns what the display says of it ("saved NAME", or why not).
  virtual std::string SaveScreenshot(const DisplayState& display, uint64_t retrace) = 0;
  // Passes on the link to the moment shown, the picture of `retrace` after `events` (where
  // the front end can: a clipboard, a message); returns the lines the display shows of it.
  virtual std::vector<std::string> ShareMoment(uint64_t /*retrace*/,
                                               const std::vector<KeyScript::Event>& /*events*/) {
    return {};
  }
  // For the program's side: a new picture or the program's end is waiting; the front end
  // looks (ShowNewest and the rest) soon.
  virtual void Wake() = 0;
};

struct ViewerOptions {
  // Key events that every run of the program plays (a seek back replays them too).
  std::vector<ScriptedKey> keys = {};
  // Seeking back replays the program from its start; not while a capture or a recording
  // follows the run, which cannot go back.
  bool seekBack = true;
  // Not 0: the run opens paused on the picture of this retrace (--at), the machine run ahead
  // to it before the first picture is shown.
  uint64_t openAt = 0;
  // The front end is the window: the help lists the keys that only the window has too (how
  // it shows the picture, its screenshots).
  bool window = true;
  // The program's own keys, which the help lists before the viewer's (the words of the
  // program's description, as its --help says them).
  std::vector<KeyHelpLine> programKeys = {};
  // Said for a few seconds from the first picture: how to get the keys' help.
  std::string startHint = "F1: the keys";
  // Said at the foot of the display from the program's end until a key dismisses it (the
  // window: that a key closes it); empty: nothing.
  std::string endHint = "";
};

class Viewer {
 public:
  Viewer(Sleeper& sleeper, FrontEnd& frontEnd, const ViewerOptions& options);

  // The program's Backend and DisplaySink.
  PlayerLink& link() { return link_; }
  const PlayerLink& link() const { return link_; }

  // For the program's side: runs the program (`runOnce`, returning its exit code) and again
  // after every seek back, until a quit; returns the last run's exit code. The link's clock
  // is started before (an `openAt` starts it afresh, paused).
  int Play(const std::function<int()>& runOnce);

  // A key event from the front end, by key position.
  void Key(const KeyEvent& event);
  void Do(ViewerAction action);
  // Shows the newest picture when there is one not shown yet.
  void ShowNewest();
  // Takes the screenshot waiting for the machine once it has arrived, and updates the
  // display's lines.
  void Update();
  // Once the program has ended: the left text screen, blinking as the monitor counts on.
  void ShowLeftScreen();
  // How long the front end may wait before it looks again (new pictures, the end of the
  // program's run and viewer keys it learns of by itself).
  int WaitMs() const;

  bool hasPicture() const { return haveDisplay_; }
  // The retrace whose picture is shown (the left screen's goes on counting).
  uint64_t shownRetrace() const { return shownRetrace_; }
  bool programDone() const { return programDone_; }
  // A key was pressed after the program had ended: the front end may close.
  bool dismissed() const { return dismissed_; }
  // Every key event the run played, typed or scripted, as a key script says them.
  std::vector<ScriptedKey> KeysPlayed() const;

 private:
  void WakeIfNeeded();
  void UpdateLines();
  void AddHelp(std::vector<std::string>& lines) const;
  void SaveShot();
  void TakeWaitingShot();

  Sleeper& sleeper_;
  FrontEnd& frontEnd_;
  bool seekBack_ = true;
  uint64_t openAt_ = 0;
  bool window_ = true;
  PlayerLink link_;
  KeyRouter router_;
  std::atomic<bool> programDone_{false};

  DisplayState display_{};
  uint64_t retrace_ = 0;       // the newest picture's
  uint64_t shownRetrace_ = 0;  // the retrace whose picture is shown
  bool haveDisplay_ = false;
  IndexedPicture picture_{};
  BlinkPhase shownPhase_{};
  bool dismissed_ = false;
  // A screenshot or a moment's link asked for while a step, a seek or a pause is on its way
  // is taken once the machine has arrived; the key events after it wait with it, so that
  // keys act in order however far the machine is behind them.
  ViewerAction waiting_ = ViewerAction::None;
  // The lines the front end gave for the last moment's link, shown with the status until
  // `momentUntil_`.
  std::vector<std::string> momentLines_;
  Nanoseconds momentUntil_{0};
  std::deque<KeyEvent> heldKeys_;

  // The display.
  std::vector<KeyHelpLine> programKeys_;
  std::string startHint_;
  std::string endHint_;
  Nanoseconds statusUntil_{0};
  Nanoseconds startHintUntil_{0};  // set by the first picture
  bool help_ = false;
  std::string notice_;  // a word on the last viewer key, shown with the status
};

}  // namespace pc::player

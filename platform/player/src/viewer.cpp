// The viewer of a real-time run (see viewer.h).
#include "platform/player/viewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/player/key_bindings.h"
#include "platform/services.h"

namespace pc::player {
namespace {

// The display stays this long after a viewer key.
constexpr Nanoseconds StatusShown = std::chrono::seconds(2);
// A moment's link stays long enough to be read.
constexpr Nanoseconds MomentShown = std::chrono::seconds(10);
// How to get the keys' help is said this long from the first picture.
constexpr Nanoseconds StartHintShown = std::chrono::seconds(5);

// A line of the help: the keys, then what they do, in a column of its own.
std::string HelpLine(const KeyHelpLine& help) {
  constexpr size_t KeysColumn = 16;
  std::string line = help.keys;
  line.resize(std::max(line.size(), KeysColumn), ' ');
  return line + " " + help.does;
}

// Whole seconds of machine time as retraces.
uint64_t Retraces(int seconds) {
  return static_cast<uint64_t>(std::llround(seconds * RetraceHz));
}

// A key pressed anew (not a repeat, nor the release of a key held since the run).
bool IsFreshPress(const KeyEvent& event, const RoutedKey& routed) {
  if (event.repeat) return false;
  return std::any_of(routed.keys.begin(), routed.keys.end(),
                     [](const KeyChange& k) { return k.pressed; });
}

// Milliseconds until `time` on the clock from `now`, rounded up.
int64_t MsUntil(Nanoseconds time, Nanoseconds now) {
  return std::chrono::ceil<std::chrono::milliseconds>(time - now).count();
}

}  // namespace

Viewer::Viewer(Sleeper& sleeper, FrontEnd& frontEnd, const ViewerOptions& options)
    : sleeper_(sleeper),
      frontEnd_(frontEnd),
      seekBack_(options.seekBack),
      openAt_(options.openAt),
      window_(options.window),
      link_(
          sleeper, [this] { WakeIfNeeded(); }, options.keys),
      programKeys_(options.programKeys),
      startHint_(options.startHint),
      endHint_(options.endHint) {}

void Viewer::WakeIfNeeded() {
  // At a steady pace the front end looks by itself when the next retrace is due (WaitMs): a
  // wake-up for every picture would cost the window a round trip through the X server.
  if (!programDone_ && link_.clock().paced() && !link_.RestartWanted()) return;
  frontEnd_.Wake();
}

int Viewer::Play(const std::function<int()>& runOnce) {
  int exitCode = 0;
  if (openAt_ != 0) link_.OpenAt(openAt_);
  // A seek back ends the program's run and starts it afresh, replaying up to its target.
  for (;;) {
    exitCode = runOnce();
    if (!link_.RestartWanted()) {
      programDone_ = true;
      frontEnd_.Wake();
    }
    if (!link_.AwaitRestart()) break;
    programDone_ = false;
  }
  return exitCode;
}

void Viewer::Key(const KeyEvent& event) {
  if (waiting_ != ViewerAction::None) {
    heldKeys_.push_back(event);
    return;
  }
  const RoutedKey routed = router_.Route(event);
  if (routed.action != ViewerAction::None) {
    dismissed_ = false;
    Do(routed.action);
  }
  if (!programDone_) {
    for (const KeyChange& key : routed.keys) link_.QueueKey(key.key, key.pressed, sleeper_.Now());
  } else if (IsFreshPress(event, routed)) {
    dismissed_ = true;
  }
}

void Viewer::Do(ViewerAction action) {
  const RunStatus status = link_.Status();
  // Seeks count from where the keys before have sent the machine, not from the picture the
  // machine has got to so far.
  const uint64_t at = link_.Position();
  auto seekBack = [&](uint64_t retraces) {
    const uint64_t target = at > retraces ? at - retraces : 1;
    if (!link_.SeekTo(target, seekBack_)) notice_ = "no seeking back while recording";
  };
  auto speedBy = [&](int step) {
    const int speed = std::clamp(static_cast<int>(status.speed) + step,
                                 static_cast<int>(SlowestSpeed), static_cast<int>(FastestSpeed));
    link_.SetSpeed(static_cast<Speed>(speed));
  };
  notice_.clear();
  switch (action) {
    case ViewerAction::None:
      return;
    case ViewerAction::ToggleFullscreen:
      frontEnd_.ToggleFullscreen();
      return;
    case ViewerAction::Screenshot:
    case ViewerAction::LinkMoment:
      waiting_ = action;
      return;
    case ViewerAction::Help:
      help_ = !help_;
      break;
    case ViewerAction::TogglePause:
      link_.SetPaused(!status.paused);
      break;
    case ViewerAction::Step:
      link_.Step();
      break;
    case ViewerAction::SeekStart:
      seekBack(at);
      break;
    case ViewerAction::SeekBackSecond:
      seekBack(Retraces(1));
      break;
    case ViewerAction::SeekBackTenSeconds:
      seekBack(Retraces(10));
      break;
    case ViewerAction::SeekForwardSecond:
      link_.SeekTo(at + Retraces(1));
      break;
    case ViewerAction::SeekForwardTenSeconds:
      link_.SeekTo(at + Retraces(10));
      break;
    case ViewerAction::Slower:
      speedBy(-1);
      break;
    case ViewerAction::Faster:
      speedBy(1);
      break;
    case ViewerAction::NormalSpeed:
      link_.SetSpeed(Speed::Normal);
      break;
    case ViewerAction::NextScaling:
    case ViewerAction::ToggleAspect:
    case ViewerAction::ToggleCrt:
      frontEnd_.ChangeView(action);
      break;
  }
  statusUntil_ = sleeper_.Now() + StatusShown;
  UpdateLines();
}

void Viewer::UpdateLines() {
  std::vector<std::string> lines;
  const Nanoseconds now = sleeper_.Now();
  const bool status = now < statusUntil_;
  const bool ended = programDone_ && !endHint_.empty();
  if (status || help_) {
    const RunStatus run = link_.Status();
    char line[96];
    std::snprintf(line, sizeof line, "%s  r%llu  %.2f s  %s",
                  programDone_  ? "Ended"
                  : run.seeking ? "Seeking"
                  : run.paused  ? "Paused"
                                : "Playing",
                  static_cast<unsigned long long>(run.retrace),
                  static_cast<double>(run.retrace) / RetraceHz, SpeedName(run.speed));
    lines.emplace_back(line);
    lines.push_back(frontEnd_.ViewLine());
    if (!notice_.empty()) lines.push_back(notice_);
    if (sleeper_.Now() < momentUntil_)
      lines.insert(lines.end(), momentLines_.begin(), momentLines_.end());
    if (ended) lines.push_back(endHint_);
  }
  // Until the viewer's keys are used, and not for long.
  if (lines.empty() && !help_ && !programDone_ && now < startHintUntil_ && !startHint_.empty()) {
    lines.push_back(startHint_);
  }
  if (help_) AddHelp(lines);
  if (lines.empty() && ended) {
    frontEnd_.ShowLines({endHint_}, OverlayCorner::BottomLeft);
    return;
  }
  frontEnd_.ShowLines(lines, OverlayCorner::TopLeft);
}

void Viewer::AddHelp(std::vector<std::string>& lines) const {
  if (!programKeys_.empty()) {
    lines.emplace_back("");
    lines.emplace_back("Keys of the program:");
    for (const KeyHelpLine& help : programKeys_) lines.push_back(HelpLine(help));
  }
  lines.emplace_back("");
  lines.emplace_back("Keys of the viewer (they never reach the program):");
  for (const KeyHelpLine& help : KeyHelp(window_)) lines.push_back(HelpLine(help));
}

void Viewer::SaveShot() {
  if (!haveDisplay_) return;
  // What became of it is said with the status.
  notice_ = frontEnd_.SaveScreenshot(display_, shownRetrace_);
  statusUntil_ = sleeper_.Now() + StatusShown;
}

void Viewer::TakeWaitingShot() {
  while (waiting_ != ViewerAction::None && link_.Arrived()) {
    ShowNewest();
    if (waiting_ == ViewerAction::Screenshot) {
      SaveShot();
    } else if (haveDisplay_) {
      momentLines_ = frontEnd_.ShareMoment(shownRetrace_, link_.KeyEvents());
      momentUntil_ = sleeper_.Now() + MomentShown;
      statusUntil_ = momentUntil_;
    }
    waiting_ = ViewerAction::None;
    while (waiting_ == ViewerAction::None && !heldKeys_.empty()) {
      const KeyEvent event = heldKeys_.front();
      heldKeys_.pop_front();
      Key(event);
    }
  }
}

void Viewer::Update() {
  TakeWaitingShot();
  UpdateLines();
}

void Viewer::ShowNewest() {
  if (!link_.TakePicture(display_, retrace_)) return;
  if (!haveDisplay_) startHintUntil_ = sleeper_.Now() + StartHintShown;
  haveDisplay_ = true;
  shownRetrace_ = retrace_;
  RenderPicture(display_, retrace_, picture_);
  frontEnd_.Show(picture_);
  shownPhase_ = BlinkPhaseAt(retrace_);
}

void Viewer::ShowLeftScreen() {
  if (!programDone_ || !haveDisplay_ || display_.mode == VideoModeGraphics) return;
  // The monitor goes on counting retraces after the program is gone.
  const uint64_t now = link_.clock().TicksAt(sleeper_.Now()) / TicksPerRetrace;
  const uint64_t retrace = std::max(retrace_, now);
  const BlinkPhase phase = BlinkPhaseAt(retrace);
  if (phase == shownPhase_) return;
  RenderPicture(display_, retrace, picture_);
  frontEnd_.Show(picture_);
  shownPhase_ = phase;
  shownRetrace_ = retrace;
}

int Viewer::WaitMs() const {
  constexpr int IdleMs = 250;
  // The pictures on the way wake the front end, but not the end of a program's run that a
  // waiting screenshot may have waited for.
  constexpr int ShotWaitingMs = 5;
  if (waiting_ != ViewerAction::None) return ShotWaitingMs;
  const Nanoseconds now = sleeper_.Now();
  int wait = IdleMs;
  if (now < statusUntil_) {
    // The display goes when its time is up; until then its counter follows the run.
    wait = static_cast<int>(std::clamp<int64_t>(MsUntil(statusUntil_, now), 1, IdleMs));
  }
  if (now < startHintUntil_) {
    wait = static_cast<int>(std::clamp<int64_t>(MsUntil(startHintUntil_, now), 1, wait));
  }
  const MachineClock& clock = link_.clock();
  if (!programDone_ && clock.paced()) {
    // Until just after the next retrace is due, when its picture will be there.
    const Nanoseconds next = clock.TimeOf(RetraceTime(retrace_ + 1));
    if (next == Sleeper::Forever) return wait;
    return static_cast<int>(std::clamp<int64_t>(MsUntil(next, now) + 1, 1, wait));
  }
  if (!programDone_ || !haveDisplay_ || display_.mode == VideoModeGraphics) return wait;
  // Until the next retrace at which the text screen's blinking may change.
  const uint64_t shown = clock.TicksAt(now) / TicksPerRetrace;
  const Nanoseconds next = clock.TimeOf(RetraceTime(NextBlinkRetrace(shown)));
  if (next == Sleeper::Forever) return wait;
  return static_cast<int>(std::clamp<int64_t>(MsUntil(next, now), 1, wait));
}

std::vector<ScriptedKey> Viewer::KeysPlayed() const {
  return ScriptOf(link_.KeyEvents(), false);
}

}  // namespace pc::player

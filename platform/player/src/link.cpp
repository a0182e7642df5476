// The link between the program and the front end (see link.h).
#include "platform/player/link.h"

#include <algorithm>
#include <utility>

namespace pc::player {

PlayerLink::PlayerLink(Sleeper& sleeper, std::function<void()> wake,
                       const std::vector<ScriptedKey>& script)
    : sleeper_(sleeper), clock_(sleeper), wake_(std::move(wake)), script_(script) {}

void PlayerLink::WaitUntil(Ticks ticks) {
  clock_.WaitUntil(ticks, [this] { return QuitRequested(); });
}

void PlayerLink::TakeTypedKeys() {
  while (!typed_.empty()) {
    const TypedKey typed = typed_.front();
    typed_.pop_front();
    // On a whole millisecond after every moment already asked about, in the order typed and
    // a millisecond apart at least, as no two key events of a keyboard come at once.
    Ticks at = std::max({typed.stamp, asked_ + 1, lastTyped_ == 0 ? 0 : lastTyped_ + TicksPerMs});
    at = (at + TicksPerMs - 1) / TicksPerMs * TicksPerMs;
    lastTyped_ = at;
    script_.AddTyped({at, typed.pressed, typed.key, true});
  }
}

bool PlayerLink::NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) {
  std::lock_guard lock(keysMutex_);
  TakeTypedKeys();
  if (script_.NextKeyByte(upTo, byte, at)) return true;
  asked_ = std::max(asked_, upTo);
  return false;
}

void PlayerLink::KeepLocked(const DisplayState& display, uint64_t retrace) {
  newest_ = display;
  newestRetrace_ = retrace;
  fresh_ = true;
}

void PlayerLink::Keep(const DisplayState& display, uint64_t retrace) {
  {
    std::lock_guard lock(pictureMutex_);
    // The program's end: no retrace comes after it, the one run ahead to (--at beyond the
    // end) neither.
    replayTo_.reset();
    KeepLocked(display, retrace);
  }
  wake_();
}

void PlayerLink::Retrace(const DisplayState& display, uint64_t retrace) {
  {
    std::lock_guard lock(pictureMutex_);
    if (replayTo_ && retrace < *replayTo_) return;
    // The replay's target is the newest picture in the same moment as the replay ends, so
    // that nobody sees the replay over with a picture of the old future still the newest.
    replayTo_.reset();
    KeepLocked(display, retrace);
  }
  wake_();
}

bool PlayerLink::AwaitRestart() {
  programRunning_ = false;
  if (clock_.runningAhead()) {
    // A seek forward beyond the end: the monitor goes on from the last retrace at the pace.
    std::lock_guard pictures(pictureMutex_);
    clock_.Start(RetraceTime(newestRetrace_));
  }
  // The sleeper's nudge is sticky: a request that comes between the look and the sleep ends
  // the sleep at once.
  while (!quit_.load() && !restart_.load()) sleeper_.SleepUntil(Sleeper::Forever);
  if (quit_) return false;
  // Held until the fresh run is set up: a seek asked for meanwhile waits for it.
  std::lock_guard restart(restartMutex_);
  {
    std::lock_guard keys(keysMutex_);
    // A fresh keyboard that plays the same events; typed keys still waiting come after.
    script_ = KeyScript(script_.events());
    asked_ = 0;
    lastTyped_ = 0;
  }
  {
    std::lock_guard pictures(pictureMutex_);
    replayTo_ = restartTarget_;
  }
  clock_.Start(0);
  clock_.RunAheadTo(RetraceTime(restartTarget_));
  programRunning_ = true;
  restart_ = false;
  return true;
}

void PlayerLink::QueueKey(KeyCode key, bool pressed, Nanoseconds when) {
  const Ticks stamp = clock_.TicksAt(when);
  std::lock_guard lock(keysMutex_);
  typed_.push_back({key, pressed, stamp});
}

void PlayerLink::RequestQuit() {
  quit_ = true;
  sleeper_.Nudge();
}

bool PlayerLink::SeekTo(uint64_t retrace, bool canReplay) {
  retrace = std::max<uint64_t>(retrace, 1);
  const uint64_t now = Position();
  if (retrace > now) {
    if (!programRunning_) return false;
    clock_.RunAheadTo(RetraceTime(retrace));
    return true;
  }
  if (!canReplay) return false;
  {
    std::lock_guard lock(restartMutex_);
    restartTarget_ = retrace;
    restart_ = true;
  }
  sleeper_.Nudge();
  return true;
}

void PlayerLink::OpenAt(uint64_t retrace) {
  retrace = std::max<uint64_t>(retrace, 1);
  // Paused from the machine's start: the retraces that real time has made due since it was
  // switched on would take a paused machine past an early target.
  clock_.Start(0);
  clock_.SetPaused(true);
  {
    std::lock_guard lock(pictureMutex_);
    replayTo_ = retrace;
  }
  clock_.RunAheadTo(RetraceTime(retrace));
}

void PlayerLink::Step() {
  clock_.SetPaused(true);
  if (!programRunning_) return;
  clock_.RunAheadTo(RetraceTime(Position() + 1));
}

uint64_t PlayerLink::Position() const {
  {
    std::lock_guard lock(restartMutex_);
    if (restart_) return restartTarget_;
  }
  std::lock_guard lock(pictureMutex_);
  // While a replay runs, the newest picture is still one of the old future.
  const uint64_t shown = replayTo_ ? *replayTo_ : newestRetrace_;
  const std::optional<Ticks> bound = clock_.Destination();
  return bound ? std::max(shown, *bound / TicksPerRetrace) : shown;
}

bool PlayerLink::Arrived() const {
  // A replay asked for but not begun yet (restart_ is cleared only once it has begun).
  if (restart_) return false;
  if (!programRunning_) return true;
  std::lock_guard lock(pictureMutex_);
  if (replayTo_) return false;
  const std::optional<Ticks> bound = clock_.Destination();
  return !bound || newestRetrace_ >= *bound / TicksPerRetrace;
}

RunStatus PlayerLink::Status() const {
  RunStatus status;
  {
    std::lock_guard lock(pictureMutex_);
    status.retrace = newestRetrace_;
  }
  status.paused = clock_.paused();
  status.speed = clock_.speed();
  status.seeking = clock_.runningAhead() || restart_;
  return status;
}

std::vector<KeyScript::Event> PlayerLink::KeyEvents() const {
  std::lock_guard lock(keysMutex_);
  return script_.events();
}

bool PlayerLink::TakePicture(DisplayState& display, uint64_t& retrace) {
  std::lock_guard lock(pictureMutex_);
  if (!fresh_) return false;
  display = newest_;
  retrace = newestRetrace_;
  fresh_ = false;
  return true;
}

}  // namespace pc::player

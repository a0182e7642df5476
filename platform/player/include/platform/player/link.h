// What the program and the front end share during a real-time run (the window: the program on
// a thread of its own, the front end on the main thread; the page: one thread, on which the
// front end calls in between the program's waits). The program side sees a Backend (the
// machine's clock, keys from the front end, the quit request) and a DisplaySink (each
// retrace's display kept as the newest picture); the front end sends key events, sets the
// pace (pause, step, speed), seeks, asks to quit and takes the newest picture when it has a
// chance to show one. Pictures it had no time for are simply replaced: the monitor shows the
// newest at its refresh. Every wait of the program goes through the Sleeper, which the front
// end's calls nudge, never through a wait of a thread's own.
//
// Every key event of the run is kept, with the machine time it reached the keyboard at, so
// that the run can be played again exactly: a seek back ends the program's run as a quit
// does, and the program starts afresh on the same link, which runs its clock ahead to the
// target retrace with the kept events (no picture shown on the way) and goes on from there
// at the pace the viewer chose. A key typed then replaces the typed events of the old future.
// Typed events reach the keyboard on a whole millisecond, after every moment the machine has
// already been told about, so that a key-script file says exactly when.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/key_script.h"
#include "platform/core/keys.h"
#include "platform/player/real_time.h"

namespace pc::player {

// What the viewer's display says about the run.
struct RunStatus {
  uint64_t retrace = 0;  // the newest picture's retrace
  bool paused = false;
  Speed speed = Speed::Normal;
  bool seeking = false;  // running ahead to a step's or a seek's target
};

class PlayerLink final : public Backend, public DisplaySink {
 public:
  // `wake` is called (on the program's side) when a new picture is waiting. `script`: the
  // key events given on the command line, which every run of the program plays.
  PlayerLink(Sleeper& sleeper, std::function<void()> wake,
             const std::vector<ScriptedKey>& script = {});

  // Tick 0 of the machine is now, or was at `when` (a moment of the sleeper's clock).
  void Start() { clock_.Start(); }
  void Start(Nanoseconds when) { clock_.Start(0, when); }

  // Backend, for the program's side.
  void WaitUntil(Ticks ticks) override;
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override;
  bool QuitRequested() override { return quit_.load() || restart_.load(); }

  // DisplaySink, for the program's side.
  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override { Keep(display, retrace); }

  // For the program's side once a run of the program has returned: waits (in the Sleeper)
  // until the front end asks for a seek back (true: the link is ready for a fresh run that
  // replays up to it) or to quit (false).
  bool AwaitRestart();
  bool RestartWanted() const { return restart_.load(); }

  // For the front end: a key went down or up at clock time `when`.
  void QueueKey(KeyCode key, bool pressed, Nanoseconds when);
  // Ends the run: the program's next wait returns at once and finds the request.
  void RequestQuit();
  // Copies the newest picture into `display` when there is one not taken yet.
  bool TakePicture(DisplayState& display, uint64_t& retrace);

  void SetPaused(bool paused) { clock_.SetPaused(paused); }
  void SetSpeed(Speed speed) { clock_.SetSpeed(speed); }
  // Runs the machine to retrace `retrace` (the first picture at the earliest): at once
  // forward, by a replay backward. `canReplay` false: only forward (a seek back is refused,
  // false).
  bool SeekTo(uint64_t retrace, bool canReplay = true);
  // Before the program's first run: the run opens paused on the picture of retrace
  // `retrace`, the machine run ahead to it with no picture on the way shown.
  void OpenAt(uint64_t retrace);
  // Pauses and moves on by one retrace from Position().
  void Step();
  RunStatus Status() const;
  // The retrace the machine is at: the newest picture's, or the one it is on its way to when
  // that is later (a pause still plays the retraces that fell due before it; a step or a seek
  // runs ahead to its target, a seek back by a replay whose pictures are not shown).
  uint64_t Position() const;
  // Whether the newest picture is the one of Position(), so that what the viewer does next
  // acts on where its keys so far have taken the machine; always once the program has ended.
  bool Arrived() const;

  // Every key event of the run so far, and of the old future after a seek back, in order.
  std::vector<KeyScript::Event> KeyEvents() const;

  const MachineClock& clock() const { return clock_; }

 private:
  struct TypedKey {
    KeyCode key{};
    bool pressed = false;
    Ticks stamp = 0;
  };

  void Keep(const DisplayState& display, uint64_t retrace);
  void KeepLocked(const DisplayState& display, uint64_t retrace);
  void TakeTypedKeys();

  Sleeper& sleeper_;
  MachineClock clock_;
  std::function<void()> wake_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> restart_{false};
  mutable std::mutex restartMutex_;
  uint64_t restartTarget_ = 0;  // under restartMutex_
  std::atomic<bool> programRunning_{true};

  // The keyboard. `script_` and the moments below are the program side's; typed keys wait
  // in `typed_` until the program's side takes them.
  mutable std::mutex keysMutex_;
  std::deque<TypedKey> typed_;
  KeyScript script_;
  Ticks asked_ = 0;      // the latest moment the machine was told had no more key bytes
  Ticks lastTyped_ = 0;  // when the last typed event reached the keyboard

  // Pictures.
  mutable std::mutex pictureMutex_;
  DisplayState newest_{};
  uint64_t newestRetrace_ = 0;
  bool fresh_ = false;
  std::optional<uint64_t> replayTo_;  // pictures before it are not shown, until it comes
};

}  // namespace pc::player

// What the program's thread and the window's thread share during a windowed run. The program
// side sees a Backend (real time, keys from the window, the quit request) and a DisplaySink
// (each retrace's display kept as the newest picture); the window side queues key bytes,
// asks to quit and takes the newest picture when it has a chance to show one. Pictures the
// window had no time for are simply replaced: the monitor shows the newest at its refresh.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/backend.h"
#include "window/real_time.h"

namespace pc::window {

class WindowLink final : public Backend, public DisplaySink {
 public:
  // `wake` is called (on the program's thread) when a new picture is waiting.
  WindowLink(Sleeper& sleeper, std::function<void()> wake);

  // Tick 0 of the machine is now.
  void Start() { clock_.Start(); }

  // Backend, for the program's thread.
  void WaitUntil(Ticks ticks) override;
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override;
  bool QuitRequested() override { return quit_.load(); }

  // DisplaySink, for the program's thread.
  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override { Keep(display, retrace); }

  // For the window's thread: key bytes sent at clock time `when`, in order.
  void QueueKeyBytes(const std::vector<uint8_t>& bytes, Nanoseconds when);
  // Ends the run: the program's next wait returns at once and finds the request.
  void RequestQuit();
  // Copies the newest picture into `display` when there is one not taken yet.
  bool TakePicture(DisplayState& display, uint64_t& retrace);

  const MachineClock& clock() const { return clock_; }

 private:
  struct StampedByte {
    uint8_t byte = 0;
    Nanoseconds when{};
  };

  void Keep(const DisplayState& display, uint64_t retrace);

  Sleeper& sleeper_;
  MachineClock clock_;
  std::function<void()> wake_;
  std::atomic<bool> quit_{false};

  std::mutex keysMutex_;
  std::deque<StampedByte> keys_;
  Ticks reached_ = 0;  // machine time the program has already been told has passed

  std::mutex pictureMutex_;
  DisplayState newest_{};
  uint64_t newestRetrace_ = 0;
  bool fresh_ = false;
};

}  // namespace pc::window

/*
 * Passes key bytes and the quit request to the program's thread, and the newest display to the
 * window's. Keys and picture have a mutex each, so queueing keys never holds up a picture.
 */
#include "window/window_link.h"

#include <algorithm>
#include <utility>

namespace pc::window {

WindowLink::WindowLink(Sleeper& sleeper, std::function<void()> wake)
    : sleeper_(sleeper), clock_(sleeper), wake_(std::move(wake)) {}

void WindowLink::WaitUntil(Ticks ticks) {
  if (quit_.load()) return;
  clock_.WaitUntil(ticks);
}

bool WindowLink::NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) {
  std::lock_guard lock(keysMutex_);
  if (keys_.empty() || clock_.TicksAt(keys_.front().when) > upTo) {
    // The program now knows that no key came up to `upTo`, so a later byte can't be dated before
    // it: with `reached_` at 500, a key of tick 480 arrives at 500.
    reached_ = std::max(reached_, upTo);
    return false;
  }
  // A byte that came while the machine was behind is sent as soon as the machine looks.
  at = std::max(clock_.TicksAt(keys_.front().when), reached_);
  reached_ = at;
  byte = keys_.front().byte;
  keys_.pop_front();
  return true;
}

void WindowLink::Keep(const DisplayState& display, uint64_t retrace) {
  {
    std::lock_guard lock(pictureMutex_);
    newest_ = display;
    newestRetrace_ = retrace;
    fresh_ = true;
  }
  wake_();
}

void WindowLink::Retrace(const DisplayState& display, uint64_t retrace) {
  Keep(display, retrace);
}

void WindowLink::QueueKeyBytes(const std::vector<uint8_t>& bytes, Nanoseconds when) {
  std::lock_guard lock(keysMutex_);
  for (uint8_t byte : bytes) keys_.push_back({byte, when});
}

void WindowLink::RequestQuit() {
  // Set before the interrupt, so that the wait it ends finds the request.
  quit_ = true;
  sleeper_.Interrupt();
}

bool WindowLink::TakePicture(DisplayState& display, uint64_t& retrace) {
  std::lock_guard lock(pictureMutex_);
  if (!fresh_) return false;
  display = newest_;
  retrace = newestRetrace_;
  fresh_ = false;
  return true;
}

}  // namespace pc::window

// A key script turned into the byte stream a keyboard would send: presses, releases, taps,
// and the typematic repeats of the key held down last.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/session.h"

namespace pc {

class KeyScript {
 public:
  explicit KeyScript(const std::vector<ScriptedKey>& keys);

  // The next byte due at or before `upTo`, in order.
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at);

 private:
  struct Event {
    Ticks at = 0;
    bool press = true;
    KeyCode key{};
  };
  struct Repeat {
    KeyCode key{};
    Ticks next = 0;
  };
  struct Byte {
    Ticks at = 0;
    uint8_t value = 0;
  };

  void Queue(Ticks at, const std::vector<uint8_t>& bytes);

  std::vector<Event> events_;
  size_t nextEvent_ = 0;
  std::optional<Repeat> repeat_;
  std::vector<Byte> ready_;
  size_t nextReady_ = 0;
};

}  // namespace pc

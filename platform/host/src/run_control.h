// The backend a run goes through: it ends the run when a signal asks for that or an output
// has failed, and tells a headless run that could go on for ever how to end it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/key_script.h"

namespace pc {

// How long a headless run that nothing will end goes before it says how to end it: in
// machine time, or in real time (an unpaced vector moves machine time by only 25 ticks a
// frame, so its ten minutes of machine time would take hours).
inline constexpr Ticks LongRunTicks = 10 * 60 * 1000 * TicksPerMs;
inline constexpr std::chrono::steady_clock::duration LongRunRealTime = std::chrono::minutes(10);

class RunControl : public Backend {
 public:
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  RunControl(Backend& inner, std::function<bool()> outputFailed, std::ostream& messages = std::cerr,
             Now now = std::chrono::steady_clock::now) noexcept
      : inner_(inner),
        outputFailed_(std::move(outputFailed)),
        messages_(messages),
        now_(std::move(now)) {}

  // Headless, without --stop: after `lastKey` nothing is left in the key script, and after
  // LongRunTicks of machine time or LongRunRealTime from now the run says how to end it.
  void HintAfter(const std::string& name, Ticks lastKey);

  void WaitUntil(Ticks ticks) override;
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override {
    return inner_.NextKeyByte(upTo, byte, at);
  }
  bool QuitRequested() override;

 private:
  Backend& inner_;
  std::function<bool()> outputFailed_;
  std::ostream& messages_;
  Now now_;
  std::string name_;
  std::optional<Ticks> lastKey_;  // nothing once the hint is given (or none is to be)
  std::chrono::steady_clock::time_point started_{};
  uint32_t waits_ = 0;
};

// The moment after which a key script has nothing more to play.
Ticks LastKeyTime(const std::vector<ScriptedKey>& keys);

}  // namespace pc

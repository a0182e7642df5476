// Virtual time: nothing waits, key bytes come from a script (and, when wrapped around another
// backend, from that one too).
#pragma once

#include "platform/core/backend.h"
#include "platform/core/key_script.h"

namespace pc {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const std::vector<ScriptedKey>& keys) : script_(keys) {}
  void WaitUntil(Ticks) override {}
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override {
    return script_.NextKeyByte(upTo, byte, at);
  }

 private:
  KeyScript script_;
};

// Adds scripted keys to another backend's own (a window's).
class ScriptedBackend : public Backend {
 public:
  ScriptedBackend(Backend& inner, const std::vector<ScriptedKey>& keys)
      : inner_(inner), script_(keys) {}
  void WaitUntil(Ticks ticks) override { inner_.WaitUntil(ticks); }
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) override {
    return script_.NextKeyByte(upTo, byte, at) || inner_.NextKeyByte(upTo, byte, at);
  }
  bool QuitRequested() override { return inner_.QuitRequested(); }

 private:
  Backend& inner_;
  KeyScript script_;
};

}  // namespace pc

#include "platform/core/key_script.h"

#include <algorithm>
#include <cstdlib>

namespace pc {
namespace {

constexpr Ticks TypematicDelayTicks = TypematicDelayMs * TicksPerMs;
constexpr auto TypematicPeriodTicks =
    static_cast<Ticks>(static_cast<double>(PixelClockHz) / TypematicRateHz);

Ticks WhenOf(const ScriptedKey& key) {
  return key.retrace != 0 ? RetraceTime(key.retrace) : key.ms * TicksPerMs;
}

}  // namespace

bool ParseScriptedKey(ScriptedKey::Action action, const std::string& text, ScriptedKey& out,
                      std::string& error) {
  const size_t at = text.rfind('@');
  if (at == std::string::npos) {
    error = "'" + text + "' is not KEY@WHEN (for example esc@r100 or space@1500ms)";
    return false;
  }
  const std::string name = text.substr(0, at);
  const std::string when = text.substr(at + 1);
  const auto key = KeyByName(name);
  if (!key) {
    error = "unknown key '" + name + "'";
    return false;
  }
  out = ScriptedKey{action, *key, 0, 0};
  const bool isRetrace = when.size() > 1 && when[0] == 'r';
  const bool isMs = when.size() > 2 && when.compare(when.size() - 2, 2, "ms") == 0;
  const std::string digits = isRetrace ? when.substr(1)
                             : isMs    ? when.substr(0, when.size() - 2)
                                       : "";
  char* end = nullptr;
  const unsigned long long value = std::strtoull(digits.c_str(), &end, 10);
  if (digits.empty() || digits[0] == '-' || digits[0] == '+' || *end != '\0' ||
      (isRetrace && value == 0) || value > 1'000'000'000ULL) {
    error = "'" + when + "' is not a time: rN (the N-th retrace, from r1) or Nms";
    return false;
  }
  (isRetrace ? out.retrace : out.ms) = value;
  return true;
}

KeyScript::KeyScript(const std::vector<ScriptedKey>& keys) {
  for (const ScriptedKey& key : keys) {
    const Ticks at = WhenOf(key);
    if (key.action != ScriptedKey::Action::Release) events_.push_back({at, true, key.key});
    if (key.action == ScriptedKey::Action::Release) events_.push_back({at, false, key.key});
    if (key.action == ScriptedKey::Action::Tap)
      events_.push_back({at + TicksPerRetrace, false, key.key});
  }
  // Events at the same moment keep the order they were given in.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
}

void KeyScript::Queue(Ticks at, const std::vector<uint8_t>& bytes) {
  for (const uint8_t value : bytes) ready_.push_back({at, value});
}

bool KeyScript::NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) {
  while (nextReady_ == ready_.size()) {
    ready_.clear();
    nextReady_ = 0;
    const bool eventDue = nextEvent_ < events_.size() && events_[nextEvent_].at <= upTo;
    const bool repeatDue = repeat_ && repeat_->next <= upTo;
    if (!eventDue && !repeatDue) return false;
    if (eventDue && (!repeatDue || events_[nextEvent_].at <= repeat_->next)) {
      const Event& event = events_[nextEvent_++];
      if (event.press) {
        Queue(event.at, PressBytes(event.key));
        repeat_ = Repeat{event.key, event.at + TypematicDelayTicks};
      } else {
        Queue(event.at, ReleaseBytes(event.key));
        if (repeat_ && repeat_->key.scanCode == event.key.scanCode &&
            repeat_->key.extended == event.key.extended) {
          repeat_.reset();
        }
      }
    } else {
      Queue(repeat_->next, PressBytes(repeat_->key));
      repeat_->next += TypematicPeriodTicks;
    }
  }
  byte = ready_[nextReady_].value;
  at = ready_[nextReady_].at;
  ++nextReady_;
  return true;
}

}  // namespace pc

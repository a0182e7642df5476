// A key script (the command line's --press, --release and --tap) turned into the byte stream
// a keyboard would send: presses, releases, taps, and the typematic repeats of the key held
// down last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/keys.h"

namespace pc {

// A moment of machine time: the start of retrace `retrace` (from 1; when not 0) or `ms`
// milliseconds after the start.
struct Moment {
  uint64_t retrace = 0;
  uint64_t ms = 0;
};

constexpr Ticks TimeOf(const Moment& moment) {
  return moment.retrace != 0 ? RetraceTime(moment.retrace) : moment.ms * TicksPerMs;
}

// The retrace whose picture is on the screen at `moment`: the last one begun by then, the
// first at the earliest.
constexpr uint64_t RetraceAt(const Moment& moment) {
  if (moment.retrace != 0) return moment.retrace;
  const uint64_t begun = TimeOf(moment) / TicksPerRetrace;
  return begun > 0 ? begun : 1;
}

// A whole number of decimal digits only (no blank, no sign, not empty) from `least` to
// `most`.
bool ParseWholeNumber(std::string_view text, uint64_t least, uint64_t most, uint64_t& number);

// Parses "r12", "350ms" or "12.5s" (seconds to the millisecond, up to three decimals)
// strictly: digits only, no blank or sign, r0 refused.
bool ParseMoment(std::string_view text, Moment& out);

// A key event of a script: press, release or tap (press, then release one retrace later) of
// `key`, at the start of retrace `retrace` (when not 0) or at `ms` milliseconds.
struct ScriptedKey {
  enum class Action { Press, Release, Tap } action = Action::Tap;
  KeyCode key{};
  uint64_t retrace = 0;
  uint64_t ms = 0;
};

// Parses "esc@r12" or "space@350ms" for the given action; false with `error` set otherwise
// (one line, the text quoted with its control bytes escaped).
bool ParseScriptedKey(ScriptedKey::Action action, const std::string& text, ScriptedKey& out,
                      std::string& error);

// "press", "release" or "tap", as the options and key files name the action.
const char* ActionName(ScriptedKey::Action action);
// The value of the event's option, as ParseScriptedKey takes it: "space@r500", "esc@1234ms".
std::string ScriptedKeyText(const ScriptedKey& key);
// The text of a key file (--keys, --save-keys) holding `keys`, one event a line in the key
// options' syntax ("--press space@1234ms"), under a comment naming the program.
std::string KeyFileText(const std::string& program, const std::vector<ScriptedKey>& keys);

// Keys typed in a window join the script as the run goes on, so that one byte stream serves
// both and a run can be played again from its events.
class KeyScript {
 public:
  // One key going down or up at a moment of machine time.
  struct Event {
    Ticks at = 0;
    bool press = true;
    KeyCode key{};
    bool typed = false;  // typed in a window, not given in the script
    bool operator==(const Event&) const = default;
  };

  explicit KeyScript(const std::vector<ScriptedKey>& keys);
  // Events in order of time.
  explicit KeyScript(std::vector<Event> events);

  // The next byte due at or before `upTo`, in order.
  bool NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at);

  // A typed event, later than every moment already asked about: it goes after the events of
  // its moment, and the typed events after it (an old future) are dropped.
  void AddTyped(Event event);

  const std::vector<Event>& events() const { return events_; }

 private:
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

// The events of a script: a tap is a press and, a retrace later, a release.
std::vector<KeyScript::Event> ScriptEvents(const std::vector<ScriptedKey>& keys);

// The other way: events (in order) as a key script says them, each on its retrace where it
// falls on one, else in milliseconds (typed keys reach the keyboard on a whole millisecond).
// With `taps`, a press whose very next event is its release one retrace later is one tap, as
// --tap gives it (and exactly so when the press is on a millisecond), so that the script
// plays the same events.
std::vector<ScriptedKey> ScriptOf(const std::vector<KeyScript::Event>& events, bool taps);

}  // namespace pc

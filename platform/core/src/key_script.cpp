/*
 * Turns KEY@WHEN texts into timed key events and plays those as the bytes a PC keyboard sends,
 * with its automatic repeat. ParseScriptedKey reads one text, ScriptEvents expands the parsed keys
 * into presses and releases in time order, and NextKeyByte hands out their bytes one by one as
 * time advances. ScriptOf and KeyFileText go the other way, from events back to text. Playing
 * relies on the events being sorted and on nextEvent_ parting those sent from those still pending.
 */
#include "platform/core/key_script.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/core/quoted.h"

namespace pc {
namespace {

constexpr uint64_t MaxMoment = 1'000'000'000;  // retraces or milliseconds (about 6.6 months)

constexpr Ticks TypematicDelayTicks = TypematicDelayMs * TicksPerMs;
constexpr auto TypematicPeriodTicks =
    static_cast<Ticks>(static_cast<double>(PixelClockHz) / TypematicRateHz);

}  // namespace

// Accepts digits alone, without sign or blanks, and leaves `number` untouched on failure. A value
// too large for 64 bits fails in from_chars, before the range is compared.
bool ParseWholeNumber(std::string_view text, uint64_t least, uint64_t most, uint64_t& number) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  uint64_t value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc{} || end != text.data() + text.size() || value < least || value > most)
    return false;
  number = value;
  return true;
}

// Retraces count from 1 because a retrace of 0 marks a moment given in milliseconds. The "ms"
// ending must be tried before the plain "s", since "1500ms" ends in both.
bool ParseMoment(std::string_view text, Moment& out) {
  uint64_t value = 0;
  if (text.size() > 1 && text.front() == 'r') {
    if (!ParseWholeNumber(text.substr(1), 1, MaxMoment, value)) return false;
    out = Moment{value, 0};
    return true;
  }
  if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
    if (!ParseWholeNumber(text.substr(0, text.size() - 2), 0, MaxMoment, value)) return false;
    out = Moment{0, value};
    return true;
  }
  // Seconds, "12" or "12.5", to the millisecond: up to three decimals, digits on both sides.
  if (text.size() > 1 && text.back() == 's') {
    const std::string_view number = text.substr(0, text.size() - 1);
    const size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
    uint64_t thousandths = 0;
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 3 ||
                                            !ParseWholeNumber(fraction, 0, 999, thousandths))) {
      return false;
    }
    // Scales the decimals to thousandths by their count: in "12.5" the 5 becomes 50, then 500,
    // giving 12500 ms, while "12.05" gives 12050.
    for (size_t i = fraction.size(); i < 3; ++i) thousandths *= 10;
    if (!ParseWholeNumber(whole, 0, MaxMoment / 1000, value)) return false;
    value = value * 1000 + thousandths;
    // The whole seconds may reach the limit by themselves, so a fraction on top, as in
    // "1000000.001s", has to be caught here.
    if (value > MaxMoment) return false;
    out = Moment{0, value};
    return true;
  }
  return false;
}

bool ParseScriptedKey(ScriptedKey::Action action, const std::string& text, ScriptedKey& out,
                      std::string& error) {
  const size_t at = text.rfind('@');
  if (at == std::string::npos) {
    error = Quoted(text) + " is not KEY@WHEN (for example esc@r100 or space@1500ms)";
    return false;
  }
  const std::string name = text.substr(0, at);
  const std::string when = text.substr(at + 1);
  const auto key = KeyByName(name);
  if (!key) {
    error = "unknown key " + Quoted(name) + " (--help lists the keys)";
    return false;
  }
  Moment moment;
  if (!ParseMoment(when, moment)) {
    error = Quoted(when) + " is not a time: rN (the N-th retrace, from r1), Nms or N.Ns";
    return false;
  }
  out = ScriptedKey{action, *key, moment.retrace, moment.ms};
  return true;
}

const char* ActionName(ScriptedKey::Action action) {
  switch (action) {
    case ScriptedKey::Action::Press:
      return "press";
    case ScriptedKey::Action::Release:
      return "release";
    case ScriptedKey::Action::Tap:
      break;
  }
  return "tap";
}

std::string ScriptedKeyText(const ScriptedKey& key) {
  return KeyName(key.key) + "@" +
         (key.retrace != 0 ? "r" + std::to_string(key.retrace) : std::to_string(key.ms) + "ms");
}

// A tap becomes two events, a press and a release one retrace later, so the list can be out of
// order even when the keys were given in order.
std::vector<KeyScript::Event> ScriptEvents(const std::vector<ScriptedKey>& keys) {
  std::vector<KeyScript::Event> events;
  for (const ScriptedKey& key : keys) {
    const Ticks at = TimeOf(Moment{key.retrace, key.ms});
    if (key.action != ScriptedKey::Action::Release) events.push_back({at, true, key.key});
    if (key.action == ScriptedKey::Action::Release) events.push_back({at, false, key.key});
    if (key.action == ScriptedKey::Action::Tap)
      events.push_back({at + TicksPerRetrace, false, key.key});
  }
  // Events at the same moment keep the order they were given in.
  std::stable_sort(
      events.begin(), events.end(),
      [](const KeyScript::Event& a, const KeyScript::Event& b) { return a.at < b.at; });
  return events;
}

// The reverse of ScriptEvents. A moment on a retrace boundary is written as a retrace, any other
// in milliseconds rounded down; time 0 becomes 0ms, since retrace 0 would not count as one.
std::vector<ScriptedKey> ScriptOf(const std::vector<KeyScript::Event>& events, bool taps) {
  std::vector<ScriptedKey> script;
  for (size_t i = 0; i < events.size(); ++i) {
    const KeyScript::Event& event = events[i];
    ScriptedKey key;
    key.action = event.press ? ScriptedKey::Action::Press : ScriptedKey::Action::Release;
    key.key = event.key;
    if (event.at != 0 && event.at % TicksPerRetrace == 0) {
      key.retrace = event.at / TicksPerRetrace;
    } else {
      key.ms = event.at / TicksPerMs;
    }
    // With `taps`, a press and the release right after it in the list fold into one tap if they
    // lie exactly one retrace apart. A moment that was rounded down is not folded, because the
    // release would then be counted from the rounded time.
    const bool exact = key.retrace != 0 || event.at % TicksPerMs == 0;
    if (taps && event.press && exact && i + 1 < events.size()) {
      const KeyScript::Event& next = events[i + 1];
      if (!next.press && next.key == event.key && next.at == event.at + TicksPerRetrace) {
        key.action = ScriptedKey::Action::Tap;
        ++i;
      }
    }
    script.push_back(key);
  }
  return script;
}

KeyScript::KeyScript(const std::vector<ScriptedKey>& keys) : events_(ScriptEvents(keys)) {}

KeyScript::KeyScript(std::vector<Event> events) : events_(std::move(events)) {}

// Typing at an earlier moment than typed events still pending discards those; scripted events
// stay. With typed events pending at 100 and 300, a new one at 200 removes the 300 and lands after
// the 100. Events already sent are not touched, so nextEvent_ stays valid.
void KeyScript::AddTyped(Event event) {
  event.typed = true;
  // Only events not yet sent can be later than the moments asked about.
  const auto pending = events_.begin() + static_cast<std::ptrdiff_t>(nextEvent_);
  events_.erase(std::remove_if(pending, events_.end(),
                               [&](const Event& e) { return e.typed && e.at > event.at; }),
                events_.end());
  // upper_bound places the event behind others of the same moment, keeping the order of arrival.
  // The start is computed anew because erase invalidates iterators.
  const auto place =
      std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(nextEvent_), events_.end(),
                       event.at, [](Ticks at, const Event& e) { return at < e.at; });
  events_.insert(place, event);
}

void KeyScript::Queue(Ticks at, const std::vector<uint8_t>& bytes) {
  for (const uint8_t value : bytes) ready_.push_back({at, value});
}

// Gives the next byte due by `upTo` with the moment it belongs to, or false if nothing is due.
// Bytes of one key sequence share a moment and are used up before another event or repeat is
// looked at.
bool KeyScript::NextKeyByte(Ticks upTo, uint8_t& byte, Ticks& at) {
  while (nextReady_ == ready_.size()) {
    ready_.clear();
    nextReady_ = 0;
    const bool eventDue = nextEvent_ < events_.size() && events_[nextEvent_].at <= upTo;
    const bool repeatDue = repeat_ && repeat_->next <= upTo;
    if (!eventDue && !repeatDue) return false;
    // On a tie the event goes before the repeat, so a release at the very moment of a repeat stops
    // it.
    if (eventDue && (!repeatDue || events_[nextEvent_].at <= repeat_->next)) {
      const Event& event = events_[nextEvent_++];
      if (event.press) {
        Queue(event.at, PressBytes(event.key));
        // Only the key pressed last repeats: a new press replaces the repeat of a key still held,
        // and releasing that older key leaves the new repeat running.
        repeat_ = Repeat{event.key, event.at + TypematicDelayTicks};
      } else {
        Queue(event.at, ReleaseBytes(event.key));
        // Both fields must match, as keys such as Enter and keypad Enter share a scan code and
        // differ only in the prefix.
        if (repeat_ && repeat_->key.scanCode == event.key.scanCode &&
            repeat_->key.extended == event.key.extended) {
          repeat_.reset();
        }
      }
    } else {
      Queue(repeat_->next, PressBytes(repeat_->key));
      // Advances from the scheduled moment, not from `upTo`, so a late call still yields each
      // missed repeat with its own time.
      repeat_->next += TypematicPeriodTicks;
    }
  }
  byte = ready_[nextReady_].value;
  at = ready_[nextReady_].at;
  ++nextReady_;
  return true;
}

std::string KeyFileText(const std::string& program, const std::vector<ScriptedKey>& keys) {
  // Plain string appends: no iostreams, whose locale machinery the browser build would carry.
  std::string text = "# " + program + " key events, one a line (play them with --keys FILE)\n";
  for (const ScriptedKey& key : keys) {
    text += "--";
    text += ActionName(key.action);
    text += ' ' + ScriptedKeyText(key) + '\n';
  }
  return text;
}

}  // namespace pc

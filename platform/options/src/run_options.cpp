/*
 * Turns the text values of the shared options into key events and moments. Each function returns
 * false with a message that ScanOptions puts after the option's name; ApplyAt parses through
 * ApplyStop, then adds its limit.
 */
#include "platform/core/quoted.h"
#include "platform/options/option_table.h"

namespace pc {

bool ApplyKeyEvent(ScriptedKey::Action action, std::string_view value,
                   std::vector<ScriptedKey>& keys, std::string& error) {
  ScriptedKey key;
  if (!ParseScriptedKey(action, std::string(value), key, error)) {
    // The leading colon makes ScanOptions join the message to the name without a space.
    error = ": " + error;
    return false;
  }
  keys.push_back(key);
  return true;
}

bool ApplyStop(std::string_view value, std::optional<Moment>& stop, std::string& error) {
  Moment moment;
  if (!ParseMoment(value, moment)) {
    error = "takes WHEN: rN (the N-th retrace, from r1), Nms or N.Ns, not " + Quoted(value);
    return false;
  }
  stop = moment;
  return true;
}

bool ApplyAt(std::string_view value, std::optional<Moment>& at, std::string& error) {
  if (!ApplyStop(value, at, error)) return false;
  if (TimeOf(*at) <= TimeOf(Moment{0, MaxAtMs})) return true;
  // ApplyStop has already stored the moment, so a refused one is cleared again.
  at.reset();
  error = "takes WHEN up to " + std::to_string(MaxAtMs / 60'000) + " minutes (r" +
          std::to_string(RetraceAt(Moment{0, MaxAtMs})) + " or " + std::to_string(MaxAtMs) +
          "ms; a moment is reached by playing the run from its start), not " + Quoted(value);
  return false;
}

}  // namespace pc

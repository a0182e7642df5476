#include "platform/core/quoted.h"
#include "platform/options/option_table.h"

namespace pc {

bool ApplyKeyEvent(ScriptedKey::Action action, std::string_view value,
                   std::vector<ScriptedKey>& keys, std::string& error) {
  ScriptedKey key;
  if (!ParseScriptedKey(action, std::string(value), key, error)) {
    error = ": " + error;
    return false;
  }
  keys.push_back(key);
  return true;
}

bool ApplyStop(std::string_view value, std::optional<Moment>& stop, std::string& error) {
  Moment moment;
  if (!ParseMoment(value, moment)) {
    error = "takes WHEN: rN (the N-th retrace, from r1) or Nms, not " + Quoted(value);
    return false;
  }
  stop = moment;
  return true;
}

}  // namespace pc

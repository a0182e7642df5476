/*
 * Writes one moment of a run twice, as a shell command and as a page address. LinkToMoment gathers
 * a single argument list, the moment first and then the key events that led to it, so both texts
 * carry the same options. ShellWord then quotes each value for the one and QueryValue escapes it
 * for the other.
 */
#include "platform/options/moment_link.h"

#include <algorithm>
#include <cstdio>

namespace pc {
namespace {

bool Plain(char c, std::string_view also) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         also.find(c) != std::string_view::npos;
}

// An option and its value, as the command line and the address say them.
struct Argument {
  std::string name;
  std::string value;
};

}  // namespace

std::string ShellWord(std::string_view word) {
  // An empty word is quoted too, as '': bare, it would vanish from the command line.
  if (!word.empty() &&
      std::all_of(word.begin(), word.end(), [](char c) { return Plain(c, "-_./@%+=:,"); })) {
    return std::string(word);
  }
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string QueryValue(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (Plain(c, "-._~@:,")) {
      out += c;
      continue;
    }
    char escaped[4];
    // The cast keeps a byte above 127 from sign-extending into more digits: 0xE9 gives %E9, which
    // with its ending 0 fills the four chars.
    std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
    out += escaped;
  }
  return out;
}

MomentLink LinkToMoment(std::string_view program, const std::vector<KeyScript::Event>& events,
                        uint64_t retrace, std::string_view page) {
  std::vector<Argument> arguments = {{"at", "r" + std::to_string(retrace)}};
  // The picture of a retrace shows what the keys did up to the moment it began.
  const Ticks moment = RetraceTime(retrace);
  for (const ScriptedKey& key : ScriptOf(events, true)) {
    // A key event exactly at the retrace's start still counts.
    if (TimeOf(Moment{key.retrace, key.ms}) > moment) continue;
    arguments.push_back({ActionName(key.action), ScriptedKeyText(key)});
  }
  MomentLink link{ShellWord(program), std::string(page) + "?play=" + QueryValue(program)};
  for (const Argument& argument : arguments) {
    link.commandLine += " --" + argument.name + " " + ShellWord(argument.value);
    link.pageLink += "&" + argument.name + "=" + QueryValue(argument.value);
  }
  return link;
}

}  // namespace pc

// A table of options for a command line: one row an option (its name, its value's name, its
// help text, what it sets in the parsed options `Out`, and when it would do nothing), and the
// rows every target shares: --headless, the key events --press, --release and --tap, and
// --stop. The desktop's programs and the page's deterministic mode build their tables from
// these rows, so the same words mean the same, with the same limits and messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/key_script.h"
#include "platform/options/option_scan.h"

namespace pc {

template <typename Out>
struct Option {
  using Apply = bool (*)(Out& out, std::string_view value, std::string& error);
  // Why the option would do nothing with the options given, or nullptr when it does something.
  using Useless = const char* (*)(const Out& options);

  const char* name = "";           // the long name, without "--"
  const char* argument = nullptr;  // the value's name in --help; nullptr: takes no value
  const char* help = "";           // the description, wrapped by --help
  Apply apply = nullptr;           // nullptr: a flag that is only counted
  Useless useless = nullptr;
  bool repeatable = false;  // may be given more than once (each one counts)
  char letter = 0;          // the short option, or 0
};

// The values of the shared rows: a KEY@WHEN event added to `keys`, and WHEN for --stop.
bool ApplyKeyEvent(ScriptedKey::Action action, std::string_view value,
                   std::vector<ScriptedKey>& keys, std::string& error);
bool ApplyStop(std::string_view value, std::optional<Moment>& stop, std::string& error);

// The shared rows, for any `Out` with the fields `bool headless`,
// `std::vector<ScriptedKey> keys` and `std::optional<Moment> stop`.
template <typename Out>
constexpr Option<Out> HeadlessOption() {
  return {"headless", nullptr, "no window: run on virtual time, as fast as the CPU allows",
          [](Out& out, std::string_view, std::string&) { return out.headless = true; }};
}

// --press, --release or --tap, by its action: each event given joins the script, in the
// order given.
template <typename Out, ScriptedKey::Action action>
constexpr Option<Out> KeyEventOption() {
  struct Words {
    const char* name;
    const char* help;
  };
  constexpr Words words[] = {
      {"press", "press KEY at WHEN (held: it repeats after 500 ms)"},
      {"release", "release KEY at WHEN"},
      {"tap", "press KEY at WHEN and release it one retrace later"},
  };
  const Words& word = words[static_cast<int>(action)];
  return {word.name,
          "KEY@WHEN",
          word.help,
          [](Out& out, std::string_view value, std::string& error) {
            return ApplyKeyEvent(action, value, out.keys, error);
          },
          nullptr,
          true};
}

template <typename Out>
constexpr Option<Out> StopOption() {
  return {"stop", "WHEN",
          "end the run at WHEN, as if the machine were switched off "
          "(every output is still written; the exit status is 0)",
          [](Out& out, std::string_view value, std::string& error) {
            return ApplyStop(value, out.stop, error);
          }};
}

// Parses `argv` against `options` into `out`, counting in `given` how often each option came
// (a flag without `apply` is only counted). False with the one-line message in `error`.
template <typename Out>
bool ParseOptions(const std::vector<Option<Out>>& options, int argc, char** argv, Out& out,
                  std::vector<int>& given, std::string& error) {
  std::vector<OptionName> names;
  for (const Option<Out>& option : options)
    names.push_back({option.name, option.argument != nullptr, option.repeatable, option.letter});
  return ScanOptions(
      names, argc, argv,
      [&](size_t index, std::string_view value, std::string& message) {
        const auto apply = options[index].apply;
        return apply == nullptr || apply(out, value, message);
      },
      given, error);
}

}  // namespace pc

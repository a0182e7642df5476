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

// The latest moment --at takes: a moment is reached by playing the run from its start (about
// 4 us a retrace natively), so it stays a short wait.
inline constexpr uint64_t MaxAtMs = 10 * 60 * 1000;

// The values of the shared rows: a KEY@WHEN event added to `keys`, WHEN for --stop, and WHEN
// up to MaxAtMs for --at.
bool ApplyKeyEvent(ScriptedKey::Action action, std::string_view value,
                   std::vector<ScriptedKey>& keys, std::string& error);
bool ApplyStop(std::string_view value, std::optional<Moment>& stop, std::string& error);
bool ApplyAt(std::string_view value, std::optional<Moment>& at, std::string& error);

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

// --at, for any `Out` with `bool headless` and `std::optional<Moment> at`: the viewer opens
// paused at that moment, the key events given up to it played. Headless there is no viewer
// to open: --stop and --screenshot are what reach a moment there.
template <typename Out>
constexpr Option<Out> AtOption() {
  return {"at", "WHEN",
          "open the window paused at WHEN, after the key events given up to it, on the "
          "picture of that retrace (the last one begun by WHEN), the very picture that "
          "--headless --screenshot rN saves; WHEN up to 10 minutes (r42051); F2 goes on",
          [](Out& out, std::string_view value, std::string& error) {
            return ApplyAt(value, out.at, error);
          },
          [](const Out& options) -> const char* {
            if (options.headless) {
              return "there is no window to open paused with --headless (--screenshot rN "
                     "saves the picture of a retrace)";
            }
            if (options.stop && options.at && TimeOf(*options.stop) < TimeOf(*options.at))
              return "--stop ends the run before it";
            return nullptr;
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

// The first option given in `given` (as ParseOptions counts them) that would do nothing with
// the options in `out`: false with "--NAME would do nothing: why" in `error`.
template <typename Out>
bool NoneUseless(const std::vector<Option<Out>>& options, const std::vector<int>& given,
                 const Out& out, std::string& error) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (given[i] == 0 || options[i].useless == nullptr) continue;
    if (const char* why = options[i].useless(out)) {
      error = std::string("--") + options[i].name + " would do nothing: " + why;
      return false;
    }
  }
  return true;
}

}  // namespace pc

/*
 * Turns the page's arguments into PageOptions in stages, each of which can end the parse with a
 * message in `error`. Abbreviated names are refused first, then the shared parser fills the fields
 * and the options given are checked against the result. Last, a headless run gets a stop moment
 * within the page's limit.
 */
#include "page_options.h"

#include "platform/core/quoted.h"
#include "platform/options/option_table.h"

namespace pc::web {
namespace {

// The page takes fewer options than the command line, so an abbreviation that names one of
// them alone here could be ambiguous or name another option there: the page takes options by
// their whole names only.
template <typename Out>
bool WholeNames(const std::vector<Option<Out>>& options, int argc, char** argv,
                std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, 2) != "--" || argument.size() == 2) continue;
    // Without an '=', find returns npos and substr clamps the huge count, so the name runs to the
    // end of the argument.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    bool whole = false;
    bool prefix = false;
    for (const Option<Out>& option : options) {
      const std::string_view known = option.name;
      whole = whole || known == name;
      prefix = prefix || known.substr(0, name.size()) == name;
    }
    // "--pre" is refused as the beginning of "press"; a name that begins no option passes here and
    // is left to ParseOptions.
    if (prefix && !whole) {
      error = "option " + Quoted(argument.substr(0, argument.find('='))) +
              " is not a whole name (the page takes options by their whole names)";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParsePageOptions(int argc, char** argv, PageOptions& out, std::string& error) {
  static const std::vector<Option<PageOptions>> options = {
      HeadlessOption<PageOptions>(),
      {"hashes", nullptr, "give the page every retrace's picture hash",
       [](PageOptions& page, std::string_view, std::string&) { return page.hashes = true; }},
      KeyEventOption<PageOptions, ScriptedKey::Action::Press>(),
      KeyEventOption<PageOptions, ScriptedKey::Action::Release>(),
      KeyEventOption<PageOptions, ScriptedKey::Action::Tap>(),
      StopOption<PageOptions>(),
      AtOption<PageOptions>(),
  };
  std::vector<int> given;
  if (!WholeNames(options, argc, argv, error)) return false;
  if (!ParseOptions(options, argc, argv, out, given, error)) return false;
  if (!NoneUseless(options, given, out, error)) return false;
  // A run in real time keeps its stop as given, with no limit.
  if (!out.headless) return true;
  if (!out.stop) {
    // A stop is compared as a time, so one given in retraces is held to the limit too; exactly 10
    // minutes is accepted.
    out.stop = Moment{0, PageRunLimitMs};
  } else if (TimeOf(*out.stop) > TimeOf(Moment{0, PageRunLimitMs})) {
    error = "--stop takes WHEN up to " + std::to_string(PageRunLimitMs) +
            "ms in the page (10 minutes of machine time: it keeps every retrace's hash)";
    return false;
  }
  return true;
}

}  // namespace pc::web

#include "platform/options/option_scan.h"

#include <getopt.h>

#include "platform/core/quoted.h"

namespace pc {
namespace {

// getopt_long's usual messages, with the argument quoted and its control bytes escaped.
// `code` is what getopt_long returned ('?', or ':' for a missing value), `argument` the
// argument it was looking at.
std::string GetoptError(int code, const std::vector<OptionName>& options,
                        std::string_view argument) {
  if (argument.substr(0, 2) != "--") {
    const char letter = static_cast<char>(optopt);
    return "invalid option -- " + Quoted(std::string_view(&letter, 1));
  }
  const std::string_view given = argument.substr(2, argument.find('=') - 2);
  if (code == ':') return "option " + Quoted(argument) + " requires an argument";
  std::vector<std::string> matches;
  for (const OptionName& option : options) {
    const std::string_view name = option.name;
    if (name == given)
      return "option " + Quoted(argument.substr(0, argument.find('='))) +
             " doesn't allow an argument";
    if (name.substr(0, given.size()) == given) matches.push_back(std::string("--") + option.name);
  }
  if (matches.size() < 2) return "unrecognized option " + Quoted(argument);
  std::string message =
      "option " + Quoted(argument.substr(0, argument.find('='))) + " is ambiguous; possibilities:";
  for (const std::string& match : matches) message += " " + Quoted(match);
  return message;
}

constexpr int FirstLongCode = 256;  // getopt_long's codes for the long options, above bytes

}  // namespace

bool ScanOptions(const std::vector<OptionName>& options, int argc, char** argv,
                 const FoundOption& found, std::vector<int>& given, std::string& error) {
  std::vector<option> table;
  std::string letters = ":";  // a missing value is told apart from an unknown option
  for (size_t i = 0; i < options.size(); ++i) {
    table.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument,
                     nullptr, FirstLongCode + static_cast<int>(i)});
    if (options[i].letter != 0) letters += options[i].letter;
  }
  table.push_back({nullptr, 0, nullptr, 0});

  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.push_back(nullptr);
  std::string name = arguments[0] != nullptr ? arguments[0] : "";
  arguments[0] = name.data();
  arguments.push_back(nullptr);
  const int count = static_cast<int>(arguments.size() - 1);

  given.assign(options.size(), 0);
  optind = 0;  // a fresh scan, for programs and tests that parse more than once
  opterr = 0;  // its messages would show the argument raw: ours quote it
  for (;;) {
    const int code = getopt_long(count, arguments.data(), letters.c_str(), table.data(), nullptr);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      error = GetoptError(code, options, arguments[static_cast<size_t>(optind - 1)]);
      return false;
    }
    size_t index = static_cast<size_t>(code - FirstLongCode);
    if (code < FirstLongCode) {
      for (index = 0; options[index].letter != code; ++index) {
      }
    }
    const OptionName& option = options[index];
    if (given[index]++ > 0 && option.takesValue && !option.repeatable) {
      error = std::string("--") + option.name + " is given more than once";
      return false;
    }
    const std::string_view value = optarg != nullptr ? std::string_view(optarg) : "";
    if (!found(index, value, error)) {
      error = std::string("--") + option.name +
              (!error.empty() && error.front() == ':' ? "" : " ") + error;
      return false;
    }
  }
  if (optind < count) {
    error = "takes no operand, not " + Quoted(arguments[static_cast<size_t>(optind)]) +
            " (options begin with --)";
    return false;
  }
  return true;
}

}  // namespace pc

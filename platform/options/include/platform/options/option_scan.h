// Reading a command line against a table of options with getopt_long: --opt=value,
// unambiguous abbreviations, "--" and getopt_long's usual messages, each with the argument
// quoted and its control bytes escaped. glibc and emscripten's libc both have it, so the
// desktop's programs and the page read their arguments alike.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// What the scan needs of an option.
struct OptionName {
  const char* name = "";    // the long name, without "--"
  bool takesValue = false;  // requires a value
  bool repeatable = false;  // with a value, may be given more than once
  char letter = 0;          // the short option (-h), or 0
};

// Called for each option given, in order, with its index in the table and its value (empty
// for an option without one); false with `error` set when the value is wrong. The message
// follows the option's name: "takes ..." reads on, ": unknown key ..." says what went wrong
// in it.
using FoundOption = std::function<bool(size_t index, std::string_view value, std::string& error)>;

// Scans `argv` (argv[0] is the program's name) and counts in `given` how often each option
// came. False with the one-line message in `error` at the first wrong option or value,
// at a second value of an option that takes only one, or at an operand.
bool ScanOptions(const std::vector<OptionName>& options, int argc, char** argv,
                 const FoundOption& found, std::vector<int>& given, std::string& error);

}  // namespace pc

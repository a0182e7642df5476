// Each program's keys are told in one set of words (its program_keys.h), which its --help says
// (the window's F1 says those of --help, the page's F1 those of the table: their own tests
// look).
#include "bounce/program_keys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "vector/program_keys.h"

namespace {

struct Key {
  std::string name;
  std::string what;
  bool operator==(const Key&) const = default;
};

template <size_t Count>
std::vector<Key> KeysOf(const char* const (&table)[Count][2]) {
  std::vector<Key> keys;
  for (const auto& key : table) keys.push_back({key[0], key[1]});
  return keys;
}

// The items under "Keys of the program:" in a --help, each one's wrapped lines joined again.
std::vector<Key> KeysOfHelp(const std::string& help) {
  std::istringstream lines(help);
  std::vector<Key> keys;
  bool within = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Keys of the program:") {
      within = true;
    } else if (within && line.empty()) {
      break;
    } else if (within && line.rfind("   ", 0) == 0 && !keys.empty()) {
      keys.back().what += " " + line.substr(line.find_first_not_of(' '));
    } else if (within) {
      const size_t gap = line.find("  ", 2);
      keys.push_back({line.substr(2, gap - 2), line.substr(line.find_first_not_of(' ', gap))});
    }
  }
  return keys;
}

TEST(ProgramKeys, TheHelpSaysTheProgramsOwnWords) {
  const struct {
    const char* path;
    std::vector<Key> keys;
  } programs[] = {{BOUNCE_PATH, KeysOf(BounceKeys)}, {VECTOR_PATH, KeysOf(VectorKeys)}};
  for (const auto& program : programs) {
    const test_support::CommandOutcome help =
        test_support::RunCommand(std::string(program.path) + " --help");
    ASSERT_EQ(help.exitCode, 0) << program.path;
    EXPECT_EQ(KeysOfHelp(help.out), program.keys) << help.out;
  }
}

}  // namespace

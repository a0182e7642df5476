// Running a program from the command line that both programs share.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/headless_run.h"

namespace pc {

// A flag of one program's own (vector's --unpaced), shown in --help.
struct ProgramFlag {
  const char* name = "";  // without the leading "--"
  const char* help = "";
  bool* value = nullptr;  // set to true when the flag is given
};

// A key of the program's own and what it does there.
struct ProgramKey {
  const char* name = "";
  const char* what = "";
};

// A command line shown in --help, and what it does; every one of them ends by itself.
struct ProgramExample {
  const char* command = "";
  const char* what = "";
};

// A program's table of its keys, {the key, what it does} each.
template <size_t Count>
std::vector<ProgramKey> ProgramKeysOf(const char* const (&keys)[Count][2]) {
  std::vector<ProgramKey> out;
  for (const auto& key : keys) out.push_back({key[0], key[1]});
  return out;
}

struct ProgramDescription {
  const char* name = "";     // "bounce"
  const char* summary = "";  // one line for --help
  ProgramEntry entry = nullptr;
  std::vector<ProgramFlag> flags;
  std::vector<ProgramKey> keys;  // the program's own keys, for --help
  std::vector<ProgramExample> examples;
};

// The main() of both programs: parses the command line, runs the program on the chosen
// backend and returns the exit code (the program's own, or 1 and 2 for the host's errors).
int RunProgram(const ProgramDescription& program, int argc, char** argv);

}  // namespace pc

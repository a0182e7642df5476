// Runs a shell command from a test and keeps its exit code, standard output and standard
// error apart.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.h"

namespace test_support {

struct CommandOutcome {
  int exitCode = -1;  // -1 when the command did not exit by itself
  std::string out;
  std::string err;
};

inline CommandOutcome RunCommand(const std::string& command) {
  const TempFolder folder("test-stderr");
  const std::string errFile = (folder / "stderr.txt").string();
  CommandOutcome outcome;
  FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
  const int status = pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  std::ostringstream text;
  text << err.rdbuf();
  outcome.err = text.str();
  return outcome;
}

}  // namespace test_support

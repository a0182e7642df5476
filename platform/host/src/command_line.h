// The options both programs take. With none, a program behaves exactly as it did on DOS; the
// options only choose the platform and what it records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/session.h"

namespace pc {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  int scale = 0;
  std::vector<ScriptedKey> keys;
  std::string captureDirectory;
  std::string reportFile;
  std::string recordFile;
  int recordEvery = 1;                    // record every N-th retrace's picture
  std::vector<uint64_t> screenshots;      // retraces whose pictures are saved as screenshots
  std::vector<std::string> programFlags;  // names of the program's own flags that were given
};

// Parses argv; false with `error` naming the wrong option or value.
bool ParseCommandLine(const ProgramDescription& program, int argc, char** argv, CommandLine& out,
                      std::string& error);

std::string HelpText(const ProgramDescription& program);

}  // namespace pc

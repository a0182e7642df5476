// The files and folders that a run writes, checked before anything is created: outputs that
// would overwrite each other are a wrong command line (exit 2), an output that cannot be
// written is refused (exit 1), and only when every check has passed is anything made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

namespace pc {

struct OutputProblem {
  int exitCode = 1;
  std::string message;
};

// What the command line asks to write. To add an output, add it in OutputsOf.
struct Output {
  const char* option = "";  // "--report"
  std::string path;
  bool folder = false;       // a folder that the run fills (--capture)
  bool needsFfmpeg = false;  // made by the ffmpeg program
};
std::vector<Output> OutputsOf(const CommandLine& options);

// Nothing when every output can be written and none overwrites another.
std::optional<OutputProblem> CheckOutputs(const std::vector<Output>& outputs);

// The folders an output fills, made when missing (the folder above was checked to exist);
// what was made is taken away again by RemoveIfEmpty when it is still empty: a run that
// never started, or failed before its first file, leaves no empty folder behind.
class MadeFolders {
 public:
  bool Make(const std::string& folder, std::string& error);
  void RemoveIfEmpty();

 private:
  std::vector<std::filesystem::path> made_;
};

}  // namespace pc

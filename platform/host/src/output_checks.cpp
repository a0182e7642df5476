/*
 * Lists what a command line asks to write and finds the first reason not to start. CheckOutputs
 * compares every pair of outputs before it looks at them singly, so a clash (exit 2) is reported
 * ahead of an output that cannot be written (exit 1). These checks only look at the file system.
 * MadeFolders does its work after them: it makes one level only, so the folder above must already
 * exist, and it remembers just the folders it made itself.
 */
#include "output_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/quoted.h"
#include "record/recorder.h"

namespace fs = std::filesystem;

namespace pc {
namespace {

// The path as the file system will resolve it: absolute, with links and dots resolved as
// far as it exists.
fs::path Resolved(const std::string& path) {
  // Errors land in `code` instead of being thrown: a path that cannot be resolved is still
  // compared, by its text alone.
  std::error_code code;
  fs::path absolute = fs::absolute(path, code);
  if (code) return fs::path(path).lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, code);
  return code ? absolute.lexically_normal() : resolved;
}

// Two different names can reach one file through links, which the file system can tell only for
// files that exist. Files yet to be made are compared by their resolved paths.
bool SameFile(const Output& a, const Output& b) {
  std::error_code code;
  if (fs::exists(a.path, code) && fs::exists(b.path, code) && fs::equivalent(a.path, b.path, code))
    return true;  // hard links too
  return Resolved(a.path) == Resolved(b.path);
}

// Compares component by component, not as text: cap2/a.gif is not inside cap, because cap2 and cap
// differ as whole names.
bool Inside(const std::string& path, const std::string& folder) {
  const fs::path file = Resolved(path);
  const fs::path parent = Resolved(folder);
  auto f = file.begin();
  for (auto p = parent.begin(); p != parent.end(); ++p, ++f) {
    if (p->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *p) return false;
  }
  // Something must be left over below the folder: a path equal to it is not inside it.
  return f != file.end();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    // The last entry has no colon after it, so its length is all that is left, which also ends the
    // loop. "/bin::/usr/bin" gives /bin, then the current folder for the empty entry, then
    // /usr/bin.
    const size_t colon = std::min(rest.find(':'), rest.size());
    const std::string folder(rest.substr(0, colon).empty() ? "." : rest.substr(0, colon));
    const std::string candidate = folder + "/" + program;
    struct stat status {};
    // A folder can have the execute permission too, so only a regular file counts as the program.
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == rest.size()) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::string CannotWrite(const Output& output, const std::string& why) {
  return "cannot write " + Quoted(output.path) + " (" + output.option + "): " + why;
}

// The folder that a new file or folder `path` goes into: it must exist (a missing folder is
// a mistyped name more often than a wish for a new tree) and take new files.
std::optional<std::string> ParentProblem(const std::string& path) {
  std::error_code code;
  const fs::path parent = fs::path(path).parent_path();
  const fs::path folder = parent.empty() ? "." : parent;
  if (!fs::is_directory(folder, code)) {
    return fs::exists(folder, code) ? Quoted(folder.string()) + " is not a folder"
                                    : "there is no folder " + Quoted(folder.string());
  }
  // A new entry in a folder needs the right to search the folder as well as to write it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> Unwritable(const Output& output) {
  std::error_code code;
  const fs::file_status status = fs::status(output.path, code);
  if (output.folder) {
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) return "it is not a folder";
      if (::access(output.path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
      return std::nullopt;
    }
    // "cap/" is the folder cap, in the current one.
    fs::path folder = fs::path(output.path).lexically_normal();
    // The parent of "cap/" would otherwise be cap itself, and a folder that is yet to be made
    // would be refused as missing.
    if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
    return ParentProblem(folder.string());
  }
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    // It would be replaced by a new file, which the folder allows; but a file that its owner
    // keeps from being written is not ours to replace.
    if (::access(output.path.c_str(), W_OK) != 0) return std::strerror(errno);
  }
  // An existing file comes here too, as its replacement starts out as a new file in the same
  // folder.
  return ParentProblem(output.path);
}

}  // namespace

std::vector<Output> OutputsOf(const CommandLine& options) {
  std::vector<Output> outputs;
  if (!options.captureDirectory.empty())
    outputs.push_back({"--capture", options.captureDirectory, true, false});
  if (!options.recordFile.empty()) {
    const auto format = RecordingFormatOf(options.recordFile);
    // A GIF is written without ffmpeg, and a name whose format is not recognised does not ask for
    // it either.
    outputs.push_back({"--record", options.recordFile, false,
                       format.has_value() && *format != RecordingFormat::Gif});
  }
  if (!options.reportFile.empty() && !options.reportToStandardOutput)
    outputs.push_back({"--report", options.reportFile, false, false});
  if (!options.saveKeysFile.empty())
    outputs.push_back({"--save-keys", options.saveKeysFile, false, false});
  return outputs;
}

std::optional<OutputProblem> CheckOutputs(const std::vector<Output>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const Output& a = outputs[i];
      const Output& b = outputs[j];
      if (SameFile(a, b)) {
        return OutputProblem{2, std::string(a.option) + " and " + b.option + " name the same " +
                                    (a.folder || b.folder ? "path " : "file ") + Quoted(a.path)};
      }
      // Either of the two may be the folder, so both orders are tried: --capture cap with --record
      // cap/run.gif is refused whichever comes first in the list.
      for (const auto& [folder, file] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (folder->folder && Inside(file->path, folder->path)) {
          return OutputProblem{2, std::string(file->option) + " " + Quoted(file->path) +
                                      " is inside the " + folder->option + " folder " +
                                      Quoted(folder->path)};
        }
      }
    }
  }
  for (const Output& output : outputs) {
    if (const auto why = Unwritable(output)) return OutputProblem{1, CannotWrite(output, *why)};
    if (output.needsFfmpeg && !OnPath("ffmpeg")) {
      return OutputProblem{
          1, "cannot record " + Quoted(output.path) + ": the ffmpeg program is not on the PATH"};
    }
  }
  return std::nullopt;
}

bool MadeFolders::Make(const std::string& folder, std::string& error) {
  std::error_code code;
  const bool made = fs::create_directory(folder, code);
  if (code) {
    error = "cannot write into the folder " + Quoted(folder) + ": " + code.message();
    return false;
  }
  // For a folder that was already there, create_directory gives false without an error, so the
  // user's own folder is not listed for removal even when it is empty. The absolute path still
  // holds if the current folder changes later.
  if (made) made_.push_back(fs::absolute(folder, code));
  return true;
}

void MadeFolders::RemoveIfEmpty() {
  std::error_code code;
  // The last made goes first, so that a folder made inside another is gone before the outer one is
  // tested. When is_empty fails it gives false, and the folder is left alone.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    if (fs::is_empty(*it, code)) fs::remove(*it, code);
  }
  made_.clear();
}

}  // namespace pc

// An output file written under a temporary name in its own folder (NAME.<unique>.part) and
// given its name only once it is complete, so that a reader never sees half a file and an
// earlier file of that name stays whole until then. The temporary is removed when the file
// is abandoned, and by a second signal (run_signals.h) when the process has to end at once.
#pragma once

#include <string>

namespace pc {

class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile() { Discard(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Creates a fresh temporary beside `path`; false with `error` set.
  bool Create(const std::string& path, std::string& error);

  // The open temporary (-1 once released or closed).
  int fd() const { return fd_; }
  // Hands the descriptor to code that closes it itself (giflib).
  int ReleaseFd();
  // Closes the descriptor now (a program such as ffmpeg writes the file by its name).
  void CloseFd();

  bool WriteAll(const std::string& bytes, std::string& error);

  // Gives the file its name, replacing a file of that name; false with `error` set and the
  // temporary removed.
  bool Commit(std::string& error);
  // Gives the file the name `name` (in the same folder) only if no file has it; false with
  // `taken` set when one has (the file stays pending, for another name), else with `error`
  // set.
  bool CommitAsNew(const std::string& name, bool& taken, std::string& error);
  // Removes the temporary.
  void Discard();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  bool CloseChecked(std::string& error);
  void Forget();

  std::string path_;
  std::string temporaryPath_;
  int fd_ = -1;
  int slot_ = -1;
};

}  // namespace pc

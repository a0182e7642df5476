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

  // When the file is on the disk (synced, so that a crash cannot leave its name on an empty
  // file): before it takes its name (Now), or once the caller syncs the whole filesystem
  // (Later; see FilesystemSync), for many files at once.
  enum class Durability { Now, Later };

  // Gives the file its name, replacing a file of that name; false with `error` set and the
  // temporary removed.
  bool Commit(std::string& error, Durability durability = Durability::Now);
  // Gives the file the name `name` (in the same folder) only if no file has it; false with
  // `taken` set when one has (the file stays pending, for another name), else with `error`
  // set.
  bool CommitAsNew(const std::string& name, bool& taken, std::string& error);
  // Removes the temporary.
  void Discard();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  bool Sync(std::string& error);
  bool CloseChecked(std::string& error);
  void Forget();

  std::string path_;
  std::string temporaryPath_;
  int fd_ = -1;
  int slot_ = -1;
};

// The filesystem that holds a folder, synced in one go (syncfs): every file written on it
// since Open is on the disk, and a write that failed on the way (EIO, ENOSPC) is reported.
// Far cheaper than a sync per file for the thousands of files of a capture.
class FilesystemSync {
 public:
  FilesystemSync() = default;
  ~FilesystemSync();
  FilesystemSync(const FilesystemSync&) = delete;
  FilesystemSync& operator=(const FilesystemSync&) = delete;

  // Opens the folder of `path`, a file about to be written (once; later calls do nothing).
  bool Open(const std::string& path, std::string& error);
  // True at once when nothing was opened.
  bool Sync(std::string& error);

 private:
  std::string folder_;
  int fd_ = -1;
};

}  // namespace pc

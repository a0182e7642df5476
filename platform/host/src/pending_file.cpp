/*
 * Writes a file under a unique temporary name and then gives it its real one. Create opens the
 * temporary, the bytes come from WriteAll or from whoever takes the descriptor, and a commit
 * closes the file before naming it. A temporaryPath_ that is not empty marks a file still pending;
 * Forget clears it once that name is gone, so that a later Discard, which the destructor also
 * runs, removes nothing. FilesystemSync serves files committed with Durability::Later and has to
 * be opened before they are written.
 */
#include "pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/quoted.h"
#include "run_signals.h"

namespace pc {
namespace {

// Shared by all pending files of the process, and atomic because they may be created on several
// threads.
std::atomic<unsigned> created{0};

std::string CannotWrite(const std::string& path, int code) {
  return "cannot write " + Quoted(path) + ": " + std::strerror(code);
}

// "shot.png" gives ".", "/shot.png" gives "/" and "cap/1.png" gives "cap".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry for `path` on the disk too, where the filesystem syncs a folder at all.
bool SyncFolder(const std::string& path, std::string& error) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // EINVAL and ENOTSUP mean that this filesystem cannot sync a folder, which is no failure of the
  // write.
  const bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
  if (!synced) error = CannotWrite(path, errno);
  if (fd >= 0) ::close(fd);
  return synced;
}

}  // namespace

bool PendingFile::Create(const std::string& path, std::string& error) {
  Discard();
  path_ = path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[32];
    std::snprintf(unique, sizeof unique, ".%d-%u.part", static_cast<int>(::getpid()),
                  created.fetch_add(1));
    temporaryPath_ = path + unique;
    // O_EXCL: a name that some other file already has is never touched.
    fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      slot_ = KeepTemporaryFile(temporaryPath_);
      return true;
    }
    // Only a name already in use is worth another try with the next number; a missing folder or a
    // full disk would fail again.
    if (errno != EEXIST) break;
  }
  error = CannotWrite(path, errno);
  temporaryPath_.clear();
  return false;
}

int PendingFile::ReleaseFd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void PendingFile::CloseFd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A write error can surface as late as the close. The descriptor is given up first, so that a
// Discard after a failure does not close the same number twice.
bool PendingFile::CloseChecked(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = ReleaseFd();
  if (::close(fd) != 0) {
    error = CannotWrite(path_, errno);
    return false;
  }
  return true;
}

bool PendingFile::Sync(std::string& error) {
  // A descriptor handed to a library was closed by it: the file is opened again to sync it.
  const int fd = fd_ >= 0 ? fd_ : ::open(temporaryPath_.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (!synced) error = CannotWrite(path_, errno);
  if (fd >= 0 && fd != fd_) ::close(fd);
  return synced;
}

bool PendingFile::WriteAll(const std::string& bytes, std::string& error) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      error = CannotWrite(path_, written < 0 ? errno : ENOSPC);
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool PendingFile::Commit(std::string& error, Durability durability) {
  if (temporaryPath_.empty()) return false;
  if ((durability == Durability::Now && !Sync(error)) || !CloseChecked(error)) {
    Discard();
    return false;
  }
  // The contents are synced and closed by now, unless the caller chose Later. Both names are in
  // one folder, so the rename replaces an older file in one step.
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error = CannotWrite(path_, errno);
    Discard();
    return false;
  }
  Forget();
  return durability == Durability::Later || SyncFolder(path_, error);
}

bool PendingFile::CommitAsNew(const std::string& name, bool& taken, std::string& error) {
  taken = false;
  if (temporaryPath_.empty()) return false;
  if (!Sync(error) || !CloseChecked(error)) {
    Discard();
    return false;
  }
  // A hard link takes the name only if it is free, atomically, even against another process.
  if (::link(temporaryPath_.c_str(), name.c_str()) != 0) {
    if (errno == EEXIST) {
      // The temporary is kept, so the caller can call again with another name: Sync then opens the
      // file by its path, and CloseChecked finds nothing left to close.
      taken = true;
      return false;
    }
    error = CannotWrite(name, errno);
    Discard();
    return false;
  }
  path_ = name;
  ::unlink(temporaryPath_.c_str());
  Forget();
  return SyncFolder(path_, error);
}

void PendingFile::Discard() {
  CloseFd();
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  Forget();
}

void PendingFile::Forget() {
  ForgetTemporaryFile(slot_);
  slot_ = -1;
  temporaryPath_.clear();
}

FilesystemSync::~FilesystemSync() {
  if (fd_ >= 0) ::close(fd_);
}

bool FilesystemSync::Open(const std::string& path, std::string& error) {
  // The first path decides which filesystem is synced, so files on another one are not covered.
  if (fd_ >= 0) return true;
  folder_ = FolderOf(path);
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) error = CannotWrite(folder_, errno);
  return fd_ >= 0;
}

bool FilesystemSync::Sync(std::string& error) {
  if (fd_ < 0) return true;
  if (::syncfs(fd_) == 0) return true;
  error = CannotWrite(folder_, errno);
  return false;
}

}  // namespace pc

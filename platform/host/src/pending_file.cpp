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

std::atomic<unsigned> created{0};

std::string CannotWrite(const std::string& path, int code) {
  return "cannot write " + Quoted(path) + ": " + std::strerror(code);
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

bool PendingFile::CloseChecked(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = ReleaseFd();
  if (::close(fd) != 0) {
    error = CannotWrite(path_, errno);
    return false;
  }
  return true;
}

bool PendingFile::WriteAll(const std::string& bytes, std::string& error) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = CannotWrite(path_, written < 0 ? errno : ENOSPC);
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool PendingFile::Commit(std::string& error) {
  if (temporaryPath_.empty()) return false;
  if (!CloseChecked(error)) {
    Discard();
    return false;
  }
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error = CannotWrite(path_, errno);
    Discard();
    return false;
  }
  Forget();
  return true;
}

bool PendingFile::CommitAsNew(const std::string& name, bool& taken, std::string& error) {
  taken = false;
  if (temporaryPath_.empty()) return false;
  if (!CloseChecked(error)) {
    Discard();
    return false;
  }
  // A hard link takes the name only if it is free, atomically, even against another process.
  if (::link(temporaryPath_.c_str(), name.c_str()) != 0) {
    if (errno == EEXIST) {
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
  return true;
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

}  // namespace pc

// PNG files deflated on a few threads of their own and written strictly in the order they
// were given, each under a temporary name until whole (pending_file.h). The caller fills a
// picture in place and hands it over; a later call waits only when every picture in flight
// is still being deflated. The first failure stops the writing: it is one message, and the
// files after it are not written. The files are on the disk (synced) once Finish returns
// without a failure; a file may have its name before then.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pending_file.h"
#include "platform/core/display.h"

namespace pc {

class PngFileQueue {
 public:
  PngFileQueue() = default;
  ~PngFileQueue();  // waits for the file being written; those not yet written are dropped
  PngFileQueue(const PngFileQueue&) = delete;
  PngFileQueue& operator=(const PngFileQueue&) = delete;

  // The picture of the next file, to fill before Add (it stays the caller's until then).
  IndexedPicture& NextPicture();
  // Queues the picture NextPicture gave as the file `path`.
  void Add(std::string path);
  // Waits until every file added is written and on the disk, or the writing failed.
  void Finish();

  bool failed() const { return failed_.load(); }
  // "cannot write 'PATH': why", once failed.
  std::string error() const;

 private:
  enum class JobState { Free, Queued, Deflating, Deflated };
  struct Job {
    JobState state = JobState::Free;
    IndexedPicture picture;
    std::string path;
    std::string png;
    std::string why;  // the deflating's failure
  };

  void Start();
  void Work();
  void WriteInOrder(std::unique_lock<std::mutex>& lock);
  void Write(Job& job);
  void Fail(const std::string& error);  // with the lock held
  Job& JobOf(uint64_t number) { return jobs_[number % jobs_.size()]; }

  mutable std::mutex mutex_;
  std::condition_variable queued_;   // a job for the threads, or the end
  std::condition_variable written_;  // a job free again
  std::vector<Job> jobs_;
  std::vector<std::thread> threads_;
  uint64_t added_ = 0;     // files added so far
  uint64_t taken_ = 0;     // of those, the ones a thread took
  uint64_t finished_ = 0;  // the ones written, or dropped after a failure
  bool writing_ = false;   // one thread at a time writes, in order
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::string error_;
  FilesystemSync disk_;
};

}  // namespace pc

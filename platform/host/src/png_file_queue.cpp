#include "png_file_queue.h"

#include <algorithm>
#include <system_error>

#include "pending_file.h"
#include "platform/core/quoted.h"
#include "png_writer.h"

namespace pc {
namespace {

// Deflating is the cost of a capture (zlib, one picture at a time): a few threads keep pace
// with a run on virtual time, and leave the rest of the machine to the rest.
constexpr unsigned MaxThreads = 6;
// Pictures in flight for each thread: one being deflated, one waiting.
constexpr size_t JobsPerThread = 2;

}  // namespace

PngFileQueue::~PngFileQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PngFileQueue::Start() {
  const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
  jobs_.resize(wanted * JobsPerThread);
  for (unsigned i = 0; i < wanted; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // fewer threads; with none, Add deflates and writes each file itself
    }
  }
}

IndexedPicture& PngFileQueue::NextPicture() {
  std::unique_lock lock(mutex_);
  if (jobs_.empty()) Start();
  written_.wait(lock, [&] { return JobOf(added_).state == JobState::Free; });
  return JobOf(added_).picture;
}

void PngFileQueue::Add(std::string path) {
  std::unique_lock lock(mutex_);
  if (added_ == 0) {
    std::string error;
    if (!disk_.Open(path, error)) Fail(error);
  }
  Job& job = JobOf(added_++);
  job.path = std::move(path);
  if (threads_.empty()) {
    job.state = JobState::Deflating;
    lock.unlock();
    job.why.clear();
    if (!EncodeIndexedPng(job.picture, job.png, job.why)) job.png.clear();
    lock.lock();
    job.state = JobState::Deflated;
    WriteInOrder(lock);
    return;
  }
  job.state = JobState::Queued;
  lock.unlock();
  queued_.notify_one();
}

void PngFileQueue::Finish() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return finished_ == added_; });
  std::string error;
  if (!failed() && !disk_.Sync(error)) Fail(error);
}

void PngFileQueue::Fail(const std::string& error) {
  error_ = error;
  failed_ = true;
}

std::string PngFileQueue::error() const {
  const std::lock_guard lock(mutex_);
  return error_;
}

void PngFileQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || taken_ < added_; });
    if (stopping_) return;
    Job& job = JobOf(taken_++);
    job.state = JobState::Deflating;
    lock.unlock();
    job.why.clear();
    // After a failure nothing more is written: nor is it deflated.
    if (!failed() && !EncodeIndexedPng(job.picture, job.png, job.why)) job.png.clear();
    lock.lock();
    job.state = JobState::Deflated;
    WriteInOrder(lock);
  }
}

// Writes the deflated files that are next in order, unless another thread already does;
// the lock is let go while a file is written.
void PngFileQueue::WriteInOrder(std::unique_lock<std::mutex>& lock) {
  if (writing_) return;
  writing_ = true;
  while (finished_ < added_ && JobOf(finished_).state == JobState::Deflated) {
    Job& job = JobOf(finished_);
    if (!failed()) {
      lock.unlock();
      Write(job);
      lock.lock();
    }
    job.state = JobState::Free;
    ++finished_;
    written_.notify_all();
  }
  writing_ = false;
}

// Called by the one writing thread, without the lock.
void PngFileQueue::Write(Job& job) {
  std::string error;
  if (!job.why.empty()) {
    error = "cannot write " + Quoted(job.path) + ": " + job.why;
  } else {
    PendingFile file;
    // Each file on the disk before it has its name would cost more than its deflating:
    // Finish syncs them all at once.
    if (file.Create(job.path, error) && file.WriteAll(job.png, error))
      file.Commit(error, PendingFile::Durability::Later);
  }
  if (error.empty()) return;
  const std::lock_guard lock(mutex_);
  Fail(error);
}

}  // namespace pc

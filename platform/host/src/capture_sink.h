// --capture DIR: every retrace's picture as DIR/000001.png, 000002.png, ..., and the picture
// left at exit as the last file. Each file is written under a temporary name and takes its
// own only when whole, so that the last picture of a run cut short is whole too. The files
// are deflated on a few threads and written in order (png_file_queue.h); the run's end waits
// for the last of them.
#pragma once

#include <string>

#include "platform/core/backend.h"
#include "png_file_queue.h"

namespace pc {

class CaptureSink : public DisplaySink {
 public:
  explicit CaptureSink(std::string directory) : directory_(std::move(directory)) {}

  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override;

  bool failed() const { return files_.failed(); }
  std::string error() const { return files_.error(); }

 private:
  void Write(const DisplayState& display, uint64_t retrace);

  std::string directory_;
  uint64_t count_ = 0;
  PngFileQueue files_;
};

}  // namespace pc

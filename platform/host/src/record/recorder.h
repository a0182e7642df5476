// --record FILE: the run as an animated GIF or a video, chosen by the file's extension.
//
// The timeline is the machine's: picture k (counting from 0) of a recording is what the
// monitor shows as retrace 1 + k * step falls due, and it lasts `step` retraces (step is 1
// unless --record-every asks for fewer pictures). After the program ends, the screen it left
// is held ExitHoldRetraces more, as DOS would keep showing it (the cursor blinking), so the
// closing text can be read; a run that a signal ended stops where it was, without that hold.
// Running out of memory for the pictures fails the recording, not the program. The file is
// written under a temporary name in the same folder (pending_file.h) and takes the requested
// name only once it is complete.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pending_file.h"
#include "platform/core/backend.h"
#include "platform/core/clock.h"

namespace pc {

enum class RecordingFormat { Gif, Mp4, Matroska, WebM };

// By extension, ignoring case: .gif, .mp4, .mkv, .webm; nothing for any other.
std::optional<RecordingFormat> RecordingFormatOf(const std::string& path);

inline constexpr uint64_t ExitHoldRetraces = 210;  // about 3 seconds
inline constexpr int MaxRetracesPerPicture = 70;

// Hundredths of a second from the start of a recording to the start of the retrace period
// `retraces` periods in, rounded to the nearest: GIF delays are differences of these, so the
// GIF's clock is never more than half a hundredth off the machine's.
constexpr uint64_t CentisecondsAt(uint64_t retraces) {
  return (2 * retraces * TicksPerRetrace * 100 + PixelClockHz) / (2 * PixelClockHz);
}

struct RecordingOptions {
  std::string path;
  int retracesPerPicture = 1;
  int width = 0;  // the recording's size (0: the format's own)
  int height = 0;
};

class Recorder : public DisplaySink {
 public:
  ~Recorder() override;

  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override;

  // Completes the file and gives it the requested name; false with `error` set (and no file
  // under that name) when the recording failed.
  bool Close(std::string& error);

  // True once the recording can no longer succeed (a write failed, ffmpeg stopped, memory
  // ran out): the run should end, and Close says why.
  bool failed() const { return outOfMemory_ || Failed(); }

  uint64_t pictures() const { return pictures_; }

 protected:
  Recorder(const RecordingOptions& options, std::unique_ptr<PendingFile> file);

  // Picture `index` of the recording; later pictures may be identical to earlier ones.
  virtual void AddPicture(const IndexedPicture& picture, uint64_t index) = 0;
  // All `count` pictures were given: completes the temporary file, false with `error` set.
  virtual bool End(uint64_t count, std::string& error) = 0;
  // The format's own reason why the recording can no longer succeed.
  virtual bool Failed() const = 0;

  int retracesPerPicture() const { return options_.retracesPerPicture; }
  const std::string& path() const { return options_.path; }
  const std::string& temporaryPath() const { return file_->temporaryPath(); }

 private:
  void Show(const DisplayState& display, uint64_t retrace);

  RecordingOptions options_;
  std::unique_ptr<PendingFile> file_;
  uint64_t pictures_ = 0;
  bool finished_ = false;
  bool closed_ = false;
  bool outOfMemory_ = false;
  IndexedPicture picture_;
};

// Opens the recorder that the path's extension asks for: its temporary file is made (and, for
// video, ffmpeg started); nothing with `error` set otherwise.
std::unique_ptr<Recorder> OpenRecorder(const RecordingOptions& options, std::string& error);

}  // namespace pc

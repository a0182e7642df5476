// The window's screenshot key: the picture on the monitor as a PNG at 1600x1200, the 4:3
// shape of the monitor, so that every viewer shows it as the monitor did: graphics with each
// pixel 5 wide and 6 high, the 720x400 text screen by nearest-neighbour sampling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/display.h"

namespace pc {

// Renders what the monitor shows at `retrace` into a shot of its own size.
IndexedPicture ScreenshotPicture(const DisplayState& display, uint64_t retrace);

// Saves the shot as DIRECTORY/STEM-0001.png, the first number not yet taken (an earlier shot
// is never overwritten). On success `savedPath` names the file; else `error` says why.
bool SaveScreenshot(const DisplayState& display, uint64_t retrace, const std::string& directory,
                    const std::string& stem, std::string& savedPath, std::string& error);

// Saves the shot in `directory` (empty: the current folder) as SaveScreenshot does and names
// the file and its retrace on stderr ("STEM: saved STEM-0001.png (retrace 12)"). On failure
// `error` says why and nothing is printed. `savedPath` (may be null) is set to the file's.
bool SaveAndNameScreenshot(const DisplayState& display, uint64_t retrace,
                           const std::string& directory, const std::string& stem,
                           std::string& error, std::string* savedPath = nullptr);

// --screenshot rN: saves the pictures of the given retraces as SaveAndNameScreenshot does,
// each once (a run played again after a seek back does not save it twice). A retrace after
// the program's end shows the screen it left, as that stays on the monitor.
class ScreenshotSink : public DisplaySink {
 public:
  ScreenshotSink(std::string stem, std::vector<uint64_t> retraces, std::string directory = "")
      : stem_(std::move(stem)), retraces_(std::move(retraces)), directory_(std::move(directory)) {}

  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string stem_;
  std::vector<uint64_t> retraces_;  // those not saved yet
  std::string directory_;
  void Save(const DisplayState& display, uint64_t retrace);

  std::string error_;
};

}  // namespace pc

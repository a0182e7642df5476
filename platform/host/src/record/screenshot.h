// The window's screenshot key: the picture on the monitor as a PNG. Graphics are saved at
// 1600x1200 (each pixel 5 wide and 6 high, the 4:3 shape of the monitor); the text screen
// at its 720x400 with the shape of its pixels (20 wide to 27 high, so that 720x400 shows at
// 4:3) stored in the PNG's pHYs chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/display.h"

namespace pc {

// Pixel aspect of the text screen as pHYs stores it: pixels per unit across and down.
inline constexpr uint32_t TextPixelsPerUnitX = 27;
inline constexpr uint32_t TextPixelsPerUnitY = 20;

// Renders what the monitor shows at `retrace` into a shot of its own size.
IndexedPicture ScreenshotPicture(const DisplayState& display, uint64_t retrace);

// Saves the shot as DIRECTORY/STEM-0001.png, the first number not yet taken (an earlier shot
// is never overwritten). On success `savedPath` names the file; else `error` says why.
bool SaveScreenshot(const DisplayState& display, uint64_t retrace, const std::string& directory,
                    const std::string& stem, std::string& savedPath, std::string& error);

// Saves the shot in the current folder as SaveScreenshot does and names the file on stderr
// ("STEM: saved STEM-0001.png"). On failure `error` says why and nothing is printed.
bool SaveScreenshotHere(const DisplayState& display, uint64_t retrace, const std::string& stem,
                        std::string& error);

// --screenshot rN: saves the pictures of the given retraces as SaveScreenshot does, in the
// current folder, and names each file on stderr. A retrace after the program's end shows the
// screen it left, as that stays on the monitor.
class ScreenshotSink : public DisplaySink {
 public:
  ScreenshotSink(std::string stem, std::vector<uint64_t> retraces)
      : stem_(std::move(stem)), retraces_(std::move(retraces)) {}

  void Retrace(const DisplayState& display, uint64_t retrace) override;
  void Finish(const DisplayState& display, uint64_t retrace) override;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string stem_;
  std::vector<uint64_t> retraces_;
  void Save(const DisplayState& display, uint64_t retrace);

  std::string error_;
};

}  // namespace pc

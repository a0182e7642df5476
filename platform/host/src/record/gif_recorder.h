// Recording to an animated GIF through giflib.
#pragma once

#include <memory>
#include <string>

#include "record/recorder.h"

namespace pc {

// The GIF's canvas: every picture is scaled to this 4:3 size.
inline constexpr int GifWidth = 640;
inline constexpr int GifHeight = 480;

// Writes into the pending file's open temporary.
std::unique_ptr<Recorder> OpenGifRecorder(const RecordingOptions& options,
                                          std::unique_ptr<PendingFile> file, std::string& error);

}  // namespace pc

// Recording to video by piping raw RGB frames to the ffmpeg program on the PATH.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "record/recorder.h"

namespace pc {

// The video's frames: 640x400 shown at 4:3. WebM keeps a display size in whole pixels (its
// height is the frame's), which only a frame height divisible by 3 brings to exactly 4:3:
// a .webm is 960x600 (each graphics pixel 3x3, shown 800x600).
inline constexpr int VideoWidth = 640;
inline constexpr int VideoHeight = 400;
inline constexpr int WebMWidth = 960;
inline constexpr int WebMHeight = 600;

// The frames' size: the one asked for, else the format's own.
std::pair<int, int> VideoSize(const RecordingOptions& options, RecordingFormat format);

// ffmpeg's arguments after the input, up to the output file: the codec of each container.
std::vector<std::string> VideoCodecArguments(RecordingFormat format);

// The frame rate of the video as "numerator/denominator", in lowest terms.
std::string VideoFrameRate(int retracesPerPicture);

std::unique_ptr<Recorder> OpenVideoRecorder(const RecordingOptions& options, RecordingFormat format,
                                            std::unique_ptr<PendingFile> file, std::string& error);

}  // namespace pc

// Recording to video by piping raw RGB frames to the ffmpeg program on the PATH.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "record/recorder.h"

namespace pc {

// The video's frames: 640x400 shown at 4:3.
inline constexpr int VideoWidth = 640;
inline constexpr int VideoHeight = 400;

// ffmpeg's arguments after the input, up to the output file: the codec of each container.
std::vector<std::string> VideoCodecArguments(RecordingFormat format);

// The frame rate of the video as "numerator/denominator", in lowest terms.
std::string VideoFrameRate(int retracesPerPicture);

std::unique_ptr<Recorder> OpenVideoRecorder(const RecordingOptions& options, RecordingFormat format,
                                            std::unique_ptr<PendingFile> file, std::string& error);

}  // namespace pc

// A finished video read back, to know it whole before it takes its name.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// The frames of the video stream in `file` as the ffmpeg program reads them back (a copy of
// the stream, no decoding: a fraction of a second for a whole run), within `limit`. Nothing,
// with `error` set (naming the file `shownName`), when ffmpeg cannot read all of it.
std::optional<uint64_t> VideoFramesIn(const std::string& file, const std::string& shownName,
                                      std::chrono::steady_clock::duration limit,
                                      std::string& error);

}  // namespace pc

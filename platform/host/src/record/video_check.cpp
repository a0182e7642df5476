// The stream is copied to ffmpeg's framecrc muxer, which writes one line for each packet (a
// frame) after its header's comment lines.
#include "record/video_check.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "helper_process.h"
#include "platform/core/quoted.h"

namespace pc {

std::optional<uint64_t> VideoFramesIn(const std::string& file, const std::string& shownName,
                                      std::chrono::steady_clock::duration limit,
                                      std::string& error) {
  using Clock = HelperProcess::Clock;
  // Only the first video stream is mapped, so each packet line stands for one of its frames; the
  // lines go to standard output, which is the pipe made below.
  const std::vector<std::string> arguments = {
      "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-i",       file,
      "-map",   "0:v:0",        "-c",       "copy",      "-f",    "framecrc", "-"};
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    error = "cannot check " + Quoted(shownName) + ": " + std::strerror(errno);
    return std::nullopt;
  }
  HelperProcess reader;
  int code = 0;
  // Our copy of the write end is closed right after the start, whatever its result: while it
  // stayed open, the read loop would never see the end of ffmpeg's output.
  const bool started = reader.Start(arguments, -1, pipeEnds[1], code);
  ::close(pipeEnds[1]);
  if (!started) {
    ::close(pipeEnds[0]);
    error = "cannot check " + Quoted(shownName) + ": ffmpeg does not start: " + std::strerror(code);
    return std::nullopt;
  }
  const auto deadline = Clock::now() + limit;
  uint64_t frames = 0;
  // Kept across reads, since a line may be split between two buffers.
  bool lineStart = true, comment = false;
  char buffer[1 << 16];
  for (;;) {
    // Rounded up, so that a last fraction of a millisecond still counts as time left.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    // Waits at most 100 ms at a time and then looks at the deadline again; an interrupted wait
    // takes the same path.
    if (::poll(&ready, 1, static_cast<int>(std::min<int64_t>(left.count(), 100))) <= 0) continue;
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // A line counts at its newline, and only if its first character was not '#': two header lines
    // and three packet lines give 3. A last line cut off before its newline is not counted.
    for (ssize_t i = 0; i < got; ++i) {
      if (lineStart) comment = buffer[i] == '#';
      lineStart = buffer[i] == '\n';
      if (lineStart && !comment) ++frames;
    }
  }
  ::close(pipeEnds[0]);
  bool late = false;
  // The wait shares the deadline of the reading, so both together stay within `limit`. The count
  // is returned only if ffmpeg ended in time with status 0; otherwise it is dropped, however many
  // lines had arrived.
  const int status = reader.Wait(deadline, late);
  if (late) {
    error = "ffmpeg did not read " + Quoted(shownName) +
            " back in time; it was stopped and the recording abandoned";
  } else if (status != 0) {
    const std::string why = reader.LastMessage(file, shownName);
    error = "ffmpeg cannot read " + Quoted(shownName) + " back (" +
            (why.empty() ? HowItEnded(status) : why) + "); the recording is abandoned";
  } else {
    return frames;
  }
  return std::nullopt;
}

}  // namespace pc

// Every picture goes to ffmpeg as one indexed 640x400 frame with its palette appended, as
// ffmpeg's raw PAL8 input takes it: graphics 2 x 2 per pixel, the text screen without the
// ninth column of its cells (the blank between characters; only line-drawing characters
// have anything there). The video says that its pixels are 5 wide to 6 high, so players
// show it at 4:3. ffmpeg's scaler is kept out of the way: it would pass the colours through
// YUV. Frames go at the machine's exact retrace rate; a whole run takes seconds to encode,
// where 1600x1200 would take longer than the run. ffmpeg's last message explains a failure.
// A watchdog keeps a stalled or never-ending ffmpeg from holding the run, and ffmpeg is never
// left running (helper_process.h).
//
// ffmpeg's exit status alone does not prove the file whole: without -xerror it exits 0 after
// "Error writing trailer ...: No space left on device", and a broken or stand-in ffmpeg may
// write nothing at all. So the video takes its name only once it is on the disk (fsync) and
// ffmpeg, reading it back, finds in it every frame that was sent (video_check.h).
#include "record/video_recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <numeric>

#include "helper_process.h"
#include "platform/core/dac_colours.h"
#include "platform/core/quoted.h"
#include "record/picture_scaling.h"
#include "record/video_check.h"

namespace pc {
namespace {

constexpr size_t PipeBytes = 1 << 20;

using Clock = HelperProcess::Clock;

// ffmpeg is watched: it must take some of a frame within StallLimit, and exit within
// FinishLimit once its input has ended; else it is killed and the recording abandoned.
// Frames far larger than the usual 640x400 give it a second more per 512 KiB beyond 4 MiB.
constexpr auto StallLimit = std::chrono::seconds(10);
constexpr auto FinishLimit = std::chrono::seconds(15);

Clock::duration Allowance(Clock::duration limit, size_t frameBytes) {
  constexpr size_t Usual = 4 << 20;
  constexpr size_t PerSecond = 512 << 10;
  return limit + std::chrono::seconds(frameBytes > Usual ? (frameBytes - Usual) / PerSecond : 0);
}
constexpr int PollMs = 100;

std::string Seconds(Clock::duration duration) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) + " s";
}

class VideoRecorder : public Recorder {
 public:
  VideoRecorder(const RecordingOptions& options, std::unique_ptr<PendingFile> file)
      : Recorder(options, std::move(file)),
        size_(VideoSize(options, RecordingFormatOf(options.path).value_or(RecordingFormat::Mp4))) {}

  ~VideoRecorder() override {
    if (ffmpeg_.running()) {
      ClosePipe();
      bool late = false;
      ffmpeg_.Wait(Clock::now() + Allowance(FinishLimit, frame_.size()), late);
    }
  }

  bool Start(RecordingFormat format, std::string& error) {
    const std::string size = std::to_string(size_.first) + "x" + std::to_string(size_.second);
    // -xerror: an output that cannot be written to its end (the trailer) is a failure.
    // clang-format off
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-xerror",
        "-f", "rawvideo", "-pixel_format", "pal8", "-video_size", size,
        "-framerate", VideoFrameRate(retracesPerPicture()), "-i", "pipe:0", "-aspect", "4:3"};
    // clang-format on
    for (const std::string& argument : VideoCodecArguments(format)) arguments.push_back(argument);
    arguments.push_back("-y");
    arguments.push_back(temporaryPath());

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      error = "cannot record " + Quoted(path()) + ": " + std::strerror(errno);
      return false;
    }
    int code = 0;
    const bool started = ffmpeg_.Start(arguments, pipeEnds[0], -1, code);
    ::close(pipeEnds[0]);
    if (!started) {
      ::close(pipeEnds[1]);
      error = "cannot record " + Quoted(path()) +
              (code == ENOENT ? std::string(": the ffmpeg program is not on the PATH")
                              : ": ffmpeg does not start: " + std::string(std::strerror(code)));
      return false;
    }
    pipe_ = pipeEnds[1];
    ::fcntl(pipe_, F_SETPIPE_SZ, static_cast<int>(PipeBytes));  // fewer, larger writes
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
    // A dying ffmpeg must show as a failed write, not end the program.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
  }

 protected:
  bool Failed() const override { return !failure_.empty() || pipe_ < 0; }

  void AddPicture(const IndexedPicture& picture, uint64_t index) override {
    (void)index;
    if (failed()) return;
    const bool same =
        picture.width == last_.width && picture.pixels == last_.pixels &&
        std::memcmp(picture.palette.bytes(), last_.palette.bytes(), PaletteBytes) == 0;
    if (!same) {
      ScaleMap& map = picture.width == ScreenWidth ? graphicsMap_ : textMap_;
      if (map.sourceWidth != picture.width)
        map = MakeScaleMap(picture.width, picture.height, size_.first, size_.second);
      ScalePicture(picture, map, scaled_);
      // The palette follows the pixels as 256 native-endian 0xAARRGGBB words.
      const auto colours = ColourTable<PixelOrder::ArgbWord>(picture.palette);
      frame_.assign(scaled_.pixels.begin(), scaled_.pixels.end());
      for (const uint32_t word : colours) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
        frame_.insert(frame_.end(), bytes, bytes + sizeof word);
      }
      last_ = picture;
    }
    Send(frame_.data(), frame_.size());
  }

  bool End(uint64_t count, std::string& error) override {
    const bool inputComplete = !failed();
    ClosePipe();
    bool late = false;
    const int status = ffmpeg_.Wait(Clock::now() + Allowance(FinishLimit, frame_.size()), late);
    if (!failure_.empty()) {
      error = failure_;
    } else if (late) {
      error = "ffmpeg did not finish " + Quoted(path()) + " within " +
              Seconds(Allowance(FinishLimit, frame_.size())) + " of its last frame; it was stopped";
    } else if (status != 0) {
      // Its message names the temporary file, which the user never sees.
      std::string why = ffmpeg_.LastMessage(temporaryPath(), path());
      if (why.empty()) why = HowItEnded(status);
      error = "ffmpeg failed to record " + Quoted(path()) + ": " + why;
    } else if (!inputComplete) {
      error = "ffmpeg ended (exit status 0) before it had taken every frame of " + Quoted(path()) +
              "; the recording is abandoned";
    } else {
      return Check(count, error);
    }
    return false;
  }

 private:
  // The finished file on the disk, with every one of the `count` frames sent.
  bool Check(uint64_t count, std::string& error) {
    const int fd = ::open(temporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      error = "cannot write " + Quoted(path()) + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
    const auto found =
        VideoFramesIn(temporaryPath(), path(), Allowance(FinishLimit, frame_.size()), error);
    if (!found) return false;
    if (*found == count) return true;
    error = "ffmpeg ended (exit status 0) but " + Quoted(path()) + " holds " +
            std::to_string(*found) + " of the " + std::to_string(count) +
            " frames sent; the recording is abandoned";
    return false;
  }

  // Writes the bytes while ffmpeg takes them; a watchdog ends the recording when it takes
  // nothing for StallLimit.
  void Send(const uint8_t* bytes, size_t left) {
    auto progress = Clock::now();
    while (left > 0) {
      const ssize_t written = ::write(pipe_, bytes, left);
      if (written > 0) {
        bytes += written;
        left -= static_cast<size_t>(written);
        progress = Clock::now();
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno == EAGAIN) {
        const Clock::duration stall = Allowance(StallLimit, frame_.size());
        if (Clock::now() - progress >= stall) {
          failure_ = "ffmpeg took no frame for " + Seconds(stall) + " while recording " +
                     Quoted(path()) + "; it was stopped and the recording abandoned";
          ClosePipe();
          ffmpeg_.Kill();
          return;
        }
        pollfd wait{pipe_, POLLOUT, 0};
        ::poll(&wait, 1, PollMs);
        continue;
      }
      ClosePipe();  // ffmpeg has gone: End tells how it ended
      return;
    }
  }

  void ClosePipe() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
  }

  HelperProcess ffmpeg_;
  int pipe_ = -1;
  std::string failure_;
  IndexedPicture last_;
  IndexedPicture scaled_;
  std::pair<int, int> size_;
  std::vector<uint8_t> frame_;
  ScaleMap graphicsMap_;
  ScaleMap textMap_;
};

}  // namespace

std::vector<std::string> VideoCodecArguments(RecordingFormat format) {
  switch (format) {
    case RecordingFormat::Mp4:  // H.264 that every player takes, visually lossless
      return {"-c:v",     "libx264", "-preset",   "veryfast",   "-crf", "10",
              "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-f",   "mp4"};
    case RecordingFormat::Matroska:  // lossless RGB H.264
      return {"-c:v", "libx264rgb", "-preset", "ultrafast", "-qp",
              "0",    "-pix_fmt",   "rgb24",   "-f",        "matroska"};
    case RecordingFormat::WebM:  // lossless VP9
      return {"-c:v",     "libvpx-vp9", "-lossless", "1",        "-row-mt", "1",  "-deadline",
              "realtime", "-cpu-used",  "8",         "-pix_fmt", "yuv444p", "-f", "webm"};
    case RecordingFormat::Gif:
      break;
  }
  return {};
}

std::string VideoFrameRate(int retracesPerPicture) {
  const uint64_t denominator = TicksPerRetrace * static_cast<uint64_t>(retracesPerPicture);
  const uint64_t common = std::gcd(PixelClockHz, denominator);
  return std::to_string(PixelClockHz / common) + "/" + std::to_string(denominator / common);
}

std::pair<int, int> VideoSize(const RecordingOptions& options, RecordingFormat format) {
  if (options.width > 0 && options.height > 0) return {options.width, options.height};
  if (format == RecordingFormat::WebM) return {WebMWidth, WebMHeight};
  return {VideoWidth, VideoHeight};
}

std::unique_ptr<Recorder> OpenVideoRecorder(const RecordingOptions& options, RecordingFormat format,
                                            std::unique_ptr<PendingFile> file, std::string& error) {
  auto recorder = std::make_unique<VideoRecorder>(options, std::move(file));
  if (!recorder->Start(format, error)) return nullptr;
  return recorder;
}

}  // namespace pc

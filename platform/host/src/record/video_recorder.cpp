// Every picture goes to ffmpeg as one indexed 640x400 frame with its palette appended, as
// ffmpeg's raw PAL8 input takes it: graphics 2 x 2 per pixel, the text screen without the
// ninth column of its cells (the blank between characters; only line-drawing characters
// have anything there). The video says that its pixels are 5 wide to 6 high, so players
// show it at 4:3. ffmpeg's scaler is kept out of the way: it would pass the colours through
// YUV. Frames go at the machine's exact retrace rate; a whole run takes seconds to encode,
// where 1600x1200 would take longer than the run. ffmpeg's own messages go
// to a scratch file; its last line explains a failure.
#include "record/video_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "record/picture_scaling.h"

extern char** environ;

namespace pc {
namespace {

constexpr size_t PipeBytes = 1 << 20;

// ffmpeg's messages, read back when it fails: the last non-empty line.
std::string LastLine(FILE* log) {
  if (log == nullptr) return "";
  std::rewind(log);
  std::string last, line;
  for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log)) {
    if (c == '\n') {
      if (!line.empty()) last = line;
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  return line.empty() ? last : line;
}

class VideoRecorder : public Recorder {
 public:
  VideoRecorder(const RecordingOptions& options, const std::string& temporaryPath)
      : Recorder(options, temporaryPath) {}

  ~VideoRecorder() override {
    Stop();
    if (log_ != nullptr) std::fclose(log_);
  }

  bool Start(RecordingFormat format, std::string& error) {
    const std::string size = std::to_string(VideoWidth) + "x" + std::to_string(VideoHeight);
    // clang-format off
    std::vector<std::string> arguments = {
        "ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
        "-f", "rawvideo", "-pixel_format", "pal8", "-video_size", size,
        "-framerate", VideoFrameRate(retracesPerPicture()), "-i", "pipe:0", "-aspect", "4:3"};
    // clang-format on
    for (const std::string& argument : VideoCodecArguments(format)) arguments.push_back(argument);
    arguments.push_back("-y");
    arguments.push_back(temporaryPath());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      error = "cannot record " + path() + ": " + std::strerror(errno);
      return false;
    }
    log_ = std::tmpfile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (log_ != nullptr) posix_spawn_file_actions_adddup2(&actions, ::fileno(log_), 2);
    const int spawned = ::posix_spawnp(&child_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
      ::close(pipeEnds[1]);
      child_ = -1;
      error =
          "cannot record " + path() +
          (spawned == ENOENT ? std::string(": the ffmpeg program is not on the PATH")
                             : ": ffmpeg does not start: " + std::string(std::strerror(spawned)));
      return false;
    }
    pipe_ = pipeEnds[1];
    ::fcntl(pipe_, F_SETPIPE_SZ, static_cast<int>(PipeBytes));  // fewer, larger writes
    // A dying ffmpeg must show as a failed write, not end the program.
    ::signal(SIGPIPE, SIG_IGN);
    return true;
  }

 protected:
  void AddPicture(const IndexedPicture& picture, uint64_t index) override {
    (void)index;
    if (pipe_ < 0) return;
    const bool same =
        picture.width == last_.width && picture.pixels == last_.pixels &&
        std::memcmp(picture.palette.bytes(), last_.palette.bytes(), PaletteBytes) == 0;
    if (!same) {
      ScaleMap& map = picture.width == ScreenWidth ? graphicsMap_ : textMap_;
      if (map.sourceWidth != picture.width)
        map = MakeScaleMap(picture.width, picture.height, VideoWidth, VideoHeight);
      ScalePicture(picture, map, scaled_);
      // The palette follows the pixels as 256 native-endian 0xAARRGGBB words.
      const RgbPalette colours = WidenPalette(picture.palette);
      frame_.assign(scaled_.pixels.begin(), scaled_.pixels.end());
      for (const Rgb c : colours) {
        const uint32_t word = 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
        frame_.insert(frame_.end(), bytes, bytes + sizeof word);
      }
      last_ = picture;
    }
    const uint8_t* bytes = frame_.data();
    size_t left = frame_.size();
    while (left > 0) {
      const ssize_t written = ::write(pipe_, bytes, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        writeFailed_ = true;
        ::close(pipe_);
        pipe_ = -1;
        return;
      }
      bytes += written;
      left -= static_cast<size_t>(written);
    }
  }

  bool End(uint64_t count, std::string& error) override {
    (void)count;
    const int status = Stop();
    if (status == 0 && !writeFailed_) return true;
    std::string why = LastLine(log_);
    if (why.empty()) {
      why = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
            : WIFSIGNALED(status)
                ? std::string("ended by signal ") + std::to_string(WTERMSIG(status))
                : "it stopped reading the frames";
    }
    error = "ffmpeg failed to record " + path() + ": " + why;
    return false;
  }

 private:
  // Ends the pipe and waits for ffmpeg; its wait status (0 when it succeeded).
  int Stop() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    int status = 0;
    if (child_ > 0) {
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
    }
    return status;
  }

  pid_t child_ = -1;
  int pipe_ = -1;
  bool writeFailed_ = false;
  FILE* log_ = nullptr;
  IndexedPicture last_;
  IndexedPicture scaled_;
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

std::unique_ptr<Recorder> OpenVideoRecorder(const RecordingOptions& options, RecordingFormat format,
                                            const std::string& temporaryPath, std::string& error) {
  auto recorder = std::make_unique<VideoRecorder>(options, temporaryPath);
  if (!recorder->Start(format, error)) return nullptr;
  return recorder;
}

}  // namespace pc

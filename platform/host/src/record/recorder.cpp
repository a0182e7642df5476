#include "record/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "record/gif_recorder.h"
#include "record/video_recorder.h"

namespace pc {

std::optional<RecordingFormat> RecordingFormatOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".gif") return RecordingFormat::Gif;
  if (extension == ".mp4") return RecordingFormat::Mp4;
  if (extension == ".mkv") return RecordingFormat::Matroska;
  if (extension == ".webm") return RecordingFormat::WebM;
  return std::nullopt;
}

Recorder::Recorder(const RecordingOptions& options, std::string temporaryPath)
    : options_(options), temporaryPath_(std::move(temporaryPath)) {}

Recorder::~Recorder() {
  if (!closed_) ::unlink(temporaryPath_.c_str());
}

void Recorder::Show(const DisplayState& display, uint64_t retrace) {
  RenderPicture(display, retrace, picture_);
  AddPicture(picture_, pictures_++);
}

void Recorder::Retrace(const DisplayState& display, uint64_t retrace) {
  const auto step = static_cast<uint64_t>(options_.retracesPerPicture);
  if (!finished_ && retrace >= 1 && (retrace - 1) % step == 0) Show(display, retrace);
}

void Recorder::Finish(const DisplayState& display, uint64_t retrace) {
  if (finished_) return;
  finished_ = true;
  const auto step = static_cast<uint64_t>(options_.retracesPerPicture);
  for (uint64_t held = retrace + 1; held <= retrace + ExitHoldRetraces; ++held) {
    if ((held - 1) % step == 0) Show(display, held);
  }
}

bool Recorder::Close(std::string& error) {
  if (closed_) return true;
  closed_ = true;
  if (!End(pictures_, error)) {
    ::unlink(temporaryPath_.c_str());
    return false;
  }
  if (std::rename(temporaryPath_.c_str(), options_.path.c_str()) != 0) {
    error = "cannot write " + options_.path + ": " + std::strerror(errno);
    ::unlink(temporaryPath_.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<Recorder> OpenRecorder(const RecordingOptions& options, std::string& error) {
  const auto format = RecordingFormatOf(options.path);
  if (!format) {
    error = "cannot record " + options.path + ": give a .gif, .mp4, .mkv or .webm file";
    return nullptr;
  }
  std::error_code code;
  if (std::filesystem::is_directory(options.path, code)) {
    error = "cannot record into " + options.path + ": it is a folder";
    return nullptr;
  }
  const std::string temporaryPath = options.path + ".part";
  const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + options.path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (*format == RecordingFormat::Gif) return OpenGifRecorder(options, temporaryPath, fd, error);
  ::close(fd);
  return OpenVideoRecorder(options, *format, temporaryPath, error);
}

}  // namespace pc

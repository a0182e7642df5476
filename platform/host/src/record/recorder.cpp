/*
 * Decides which retraces become pictures and whether the finished file gets its name, leaving the
 * encoding to the format's own recorder. Retrace and Finish render the pictures that are due and
 * hand them on in order; Close then has the format complete its data and commits the pending file.
 * Memory running out at any point is remembered, stops further pictures and makes Close fail.
 */
#include "record/recorder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>

#include "platform/core/quoted.h"
#include "record/gif_recorder.h"
#include "record/video_recorder.h"
#include "run_signals.h"

namespace pc {

std::optional<RecordingFormat> RecordingFormatOf(const std::string& path) {
  // Only the last extension counts, with its dot: "run.old.GIF" is a GIF, while a file named just
  // ".gif" has no extension and gets no format.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".gif") return RecordingFormat::Gif;
  if (extension == ".mp4") return RecordingFormat::Mp4;
  if (extension == ".mkv") return RecordingFormat::Matroska;
  if (extension == ".webm") return RecordingFormat::WebM;
  return std::nullopt;
}

Recorder::Recorder(const RecordingOptions& options, std::unique_ptr<PendingFile> file)
    : options_(options), file_(std::move(file)) {}

Recorder::~Recorder() = default;  // an unfinished recording's temporary goes with file_

void Recorder::Show(const DisplayState& display, uint64_t retrace) {
  if (outOfMemory_) return;
  try {
    RenderPicture(display, retrace, picture_);
    // The count goes up before the call is entered, so a picture that runs out of memory is
    // counted too; no count reaches End after that.
    AddPicture(picture_, pictures_++);
  } catch (const std::bad_alloc&) {
    outOfMemory_ = true;
  }
}

void Recorder::Retrace(const DisplayState& display, uint64_t retrace) {
  const auto step = static_cast<uint64_t>(options_.retracesPerPicture);
  // With a step of 3, retraces 1, 4 and 7 are shown. Retrace 0 is kept out first, as the unsigned
  // subtraction would wrap.
  if (!finished_ && retrace >= 1 && (retrace - 1) % step == 0) Show(display, retrace);
}

void Recorder::Finish(const DisplayState& display, uint64_t retrace) {
  if (finished_) return;
  // Set before the signal check, so that a run cut short takes no more pictures either.
  finished_ = true;
  // Ctrl+C wants the file now, with what it has.
  if (RequestedSignal() != 0) return;
  const auto step = static_cast<uint64_t>(options_.retracesPerPicture);
  // The hold stays on the same grid as the run: ending at retrace 100 with a step of 70, it adds
  // the pictures of 141, 211 and 281.
  for (uint64_t held = retrace + 1; held <= retrace + ExitHoldRetraces; ++held) {
    if ((held - 1) % step == 0) Show(display, held);
  }
}

bool Recorder::Close(std::string& error) {
  if (closed_) return true;
  closed_ = true;
  bool ended = false;
  if (!outOfMemory_) {
    try {
      // End may need memory too, so running out here is caught and reported like running out
      // during the run.
      ended = End(pictures_, error);
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
    }
  }
  if (outOfMemory_) {
    // What the format holds may be half made: it is not finished but let go as the recorder
    // goes (giflib's handle closed, ffmpeg waited for), and the temporary file after it.
    error = "there is not enough memory to record " + Quoted(options_.path);
    if (options_.width > 0)
      error += " at " + std::to_string(options_.width) + "x" + std::to_string(options_.height);
    return false;
  }
  if (!ended) {
    file_->Discard();
    return false;
  }
  return file_->Commit(error);
}

std::unique_ptr<Recorder> OpenRecorder(const RecordingOptions& options, std::string& error) {
  const auto format = RecordingFormatOf(options.path);
  if (!format) {
    error = "cannot record " + Quoted(options.path) + ": give a .gif, .mp4, .mkv or .webm file";
    return nullptr;
  }
  auto file = std::make_unique<PendingFile>();
  if (!file->Create(options.path, error)) return nullptr;
  if (*format == RecordingFormat::Gif) return OpenGifRecorder(options, std::move(file), error);
  // The GIF recorder, by contrast, writes through the descriptor that is still open.
  file->CloseFd();  // ffmpeg writes the file by its name
  return OpenVideoRecorder(options, *format, std::move(file), error);
}

}  // namespace pc

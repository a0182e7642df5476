/*
 * Renders the display into a picture that the file queue hands out, then adds it to the queue
 * under the next number. After a failure Write does nothing, yet Finish still finishes the queue.
 */
#include "capture_sink.h"

#include <cstdio>
#include <filesystem>

namespace pc {

void CaptureSink::Write(const DisplayState& display, uint64_t retrace) {
  if (failed()) return;
  RenderPicture(display, retrace, files_.NextPicture());
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(++count_));
  files_.Add((std::filesystem::path(directory_) / name).string());
}

void CaptureSink::Retrace(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
}

void CaptureSink::Finish(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
  files_.Finish();
}

}  // namespace pc

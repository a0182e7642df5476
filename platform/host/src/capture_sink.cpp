#include "capture_sink.h"

#include <cstdio>
#include <filesystem>

#include "png_writer.h"

namespace pc {

void CaptureSink::Write(const DisplayState& display, uint64_t retrace) {
  if (failed()) return;
  RenderPicture(display, retrace, picture_);
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(++files_));
  WriteIndexedPngFile((std::filesystem::path(directory_) / name).string(), picture_, error_);
}

void CaptureSink::Retrace(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
}
void CaptureSink::Finish(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
}

}  // namespace pc

#include "capture_sink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "png_writer.h"

namespace pc {

bool CaptureSink::Prepare(const std::string& directory, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  const std::filesystem::path probe = std::filesystem::path(directory) / ".capture-probe";
  std::ofstream file(probe);
  if (!file) {
    error = "cannot write captures into " + directory;
    return false;
  }
  file.close();
  std::filesystem::remove(probe, code);
  return true;
}

void CaptureSink::Write(const DisplayState& display, uint64_t retrace) {
  if (failed()) return;
  RenderPicture(display, retrace, picture_);
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(++files_));
  WriteIndexedPng((std::filesystem::path(directory_) / name).string(), picture_, error_);
}

void CaptureSink::Retrace(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
}
void CaptureSink::Finish(const DisplayState& display, uint64_t retrace) {
  Write(display, retrace);
}

}  // namespace pc

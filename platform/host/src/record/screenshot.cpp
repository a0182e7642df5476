/*
 * Renders the display at a retrace, enlarges it to the monitor's size and saves it as a numbered
 * PNG that replaces no earlier one. The sink drives this from a list of wanted retraces, removing
 * entries as their retraces come and saving those beyond the program's end from the final screen.
 * Its first error stops all later saving.
 */
#include "record/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "pending_file.h"
#include "platform/core/quoted.h"
#include "png_writer.h"
#include "record/picture_scaling.h"

namespace pc {
namespace {

constexpr int MaxShotNumber = 9999;

}  // namespace

IndexedPicture ScreenshotPicture(const DisplayState& display, uint64_t retrace) {
  IndexedPicture picture;
  RenderPicture(display, retrace, picture);
  IndexedPicture scaled;
  ScalePicture(picture, MakeScaleMap(picture.width, picture.height, MonitorWidth, MonitorHeight),
               scaled);
  return scaled;
}

bool SaveScreenshot(const DisplayState& display, uint64_t retrace, const std::string& directory,
                    const std::string& stem, std::string& savedPath, std::string& error) {
  const IndexedPicture picture = ScreenshotPicture(display, retrace);
  // A missing folder is made (not those above it), and goes again when the shot fails.
  std::error_code code;
  // True only when this call made the folder; one that already exists gives false without an
  // error, and so is never removed below.
  const bool made = std::filesystem::create_directory(directory.empty() ? "." : directory, code);
  if (code) {
    error = "cannot save a screenshot in " + Quoted(directory) + ": " + code.message();
    return false;
  }
  // Declared before `pending`, so destroyed after it: the temporary file is gone by the time the
  // folder is tested for being empty. A folder that has gained other files stays.
  struct Unmake {
    const std::string& folder;
    bool made = false;
    ~Unmake() {
      std::error_code ignored;
      if (made && std::filesystem::is_empty(folder, ignored))
        std::filesystem::remove(folder, ignored);
    }
  } unmake{directory, made};
  auto pathOf = [&](const std::string& name) {
    return directory.empty() || directory == "."
               ? name
               : (std::filesystem::path(directory) / name).string();
  };
  // The shot is written once under a temporary name, then takes the first free number: an
  // earlier shot is never overwritten, even by another window at the same moment.
  PendingFile pending;
  if (!pending.Create(pathOf(stem), error)) return false;
  std::string why;
  if (!WritePendingPng(pending, picture, PixelShape{1, 1}, why)) {
    error = "cannot save a screenshot as " + Quoted(pathOf(stem + "-NNNN.png")) + ": " + why;
    return false;
  }
  // Only a taken name moves on to the next number; any other failure ends the search with the
  // error that CommitAsNew set. With -0001 and -0002 present, the shot becomes -0003.
  for (int number = 1; number <= MaxShotNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.png", number);
    bool taken = false;
    if (pending.CommitAsNew(pathOf(stem + name), taken, error)) {
      savedPath = pending.path();
      // The folder now holds the shot and must stay.
      unmake.made = false;
      return true;
    }
    if (!taken) return false;
  }
  error = "cannot save a screenshot in " + Quoted(directory) + ": every name up to " +
          Quoted(stem + "-9999.png") + " is taken";
  return false;
}

bool SaveAndNameScreenshot(const DisplayState& display, uint64_t retrace,
                           const std::string& directory, const std::string& stem,
                           std::string& error, std::string* savedPath) {
  std::string saved;
  // An empty folder becomes "." so that messages have something to name; the saved path is still
  // the bare file name, without "./".
  if (!SaveScreenshot(display, retrace, directory.empty() ? "." : directory, stem, saved, error))
    return false;
  if (savedPath != nullptr) *savedPath = saved;
  std::cerr << stem << ": saved " << WithoutControls(saved) << " (retrace " << retrace << ")\n";
  return true;
}

void ScreenshotSink::Save(const DisplayState& display, uint64_t retrace) {
  // The error of the first failure is kept, since no later shot is tried that could replace it.
  if (!failed()) SaveAndNameScreenshot(display, retrace, directory_, stem_, error_);
}

void ScreenshotSink::Retrace(const DisplayState& display, uint64_t retrace) {
  const auto wanted = std::find(retraces_.begin(), retraces_.end(), retrace);
  if (wanted == retraces_.end()) return;
  // Erased before saving, so the call below finds one entry fewer and comes to an end: {5, 5, 9}
  // at retrace 5 saves twice and leaves {9}. A shot that fails is not tried again.
  retraces_.erase(wanted);
  Save(display, retrace);
  // The same retrace asked for twice is saved twice.
  Retrace(display, retrace);
}

void ScreenshotSink::Finish(const DisplayState& display, uint64_t retrace) {
  std::vector<uint64_t> later;
  for (const uint64_t wanted : retraces_) {
    // The screen no longer changes but is rendered for the wanted retrace, so what depends on
    // time, such as the cursor's blink, is right for it. Ending at 100 with {50, 120} saves 120
    // and keeps 50 in the list.
    if (wanted > retrace) {
      Save(display, wanted);
    } else {
      later.push_back(wanted);
    }
  }
  retraces_ = later;
}

}  // namespace pc

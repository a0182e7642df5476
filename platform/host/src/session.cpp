// Running a program from the command line on the backend it chooses, with the capture, the
// recording, the report and the closing text on standard output.
#include "platform/host/session.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "capture_sink.h"
#include "command_line.h"
#include "platform/core/headless_backend.h"
#include "platform/core/report.h"
#include "platform/host/window.h"
#include "record/recorder.h"
#include "record/screenshot.h"

namespace pc {
namespace {

// The text screen left at exit, as it stays in the terminal: the rows up to the last one
// that holds anything, without trailing spaces.
void PrintTextScreen(const DisplayState& display) {
  if (display.mode != VideoModeText) return;
  const auto lines = TextScreenLines(display.text);
  size_t last = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(' ') != std::string::npos) last = i + 1;
  }
  for (size_t i = 0; i < last; ++i) {
    const size_t end = lines[i].find_last_not_of(' ');
    std::cout << (end == std::string::npos ? "" : lines[i].substr(0, end + 1)) << "\n";
  }
  std::cout.flush();
}

}  // namespace

int RunProgram(const ProgramDescription& program, int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (ParseCommandLine(program, argc, argv, options, error) != ParseOutcome::Ok) {
    if (!error.empty()) std::cerr << program.name << ": " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << HelpText(program);
    return 0;
  }
  if (options.version) {
    std::cout << VersionText(program);
    return 0;
  }
  for (const ProgramFlag& flag : program.flags) {
    for (const std::string& given : options.programFlags) {
      if (given == flag.name && flag.value != nullptr) *flag.value = true;
    }
  }
  if (!options.captureDirectory.empty() && !CaptureSink::Prepare(options.captureDirectory, error)) {
    std::cerr << program.name << ": " << error << "\n";
    return 1;
  }
  std::unique_ptr<Recorder> recorder;
  if (!options.recordFile.empty()) {
    recorder = OpenRecorder({options.recordFile, options.recordEvery}, error);
    if (!recorder) {
      std::cerr << program.name << ": " << error << "\n";
      return 1;
    }
  }
  std::ofstream report;
  if (!options.reportFile.empty() && !options.reportToStandardOutput) {
    report.open(options.reportFile, std::ios::trunc);
    if (!report) {
      std::cerr << program.name << ": cannot write the report file " << options.reportFile << "\n";
      return 1;
    }
  }

  MachineSetup setup;
  setup.command = program.name;
  if (options.stop) setup.stopAt = TimeOf(*options.stop);
  CaptureSink capture(options.captureDirectory);
  ScreenshotSink screenshots(program.name, options.screenshots);
  RunResult result;
  auto run = [&](Backend& backend, DisplaySink* window) {
    Machine machine(backend, setup);
    if (window != nullptr) machine.AddDisplaySink(*window);
    if (!options.captureDirectory.empty()) machine.AddDisplaySink(capture);
    if (recorder) machine.AddDisplaySink(*recorder);
    if (!options.screenshots.empty()) machine.AddDisplaySink(screenshots);
    result = RunOnMachine(machine, program.entry);
    return result.exitCode;
  };

  int exitCode = 0;
  if (options.headless) {
    HeadlessBackend backend(options.keys);
    exitCode = run(backend, nullptr);
  } else {
    WindowOptions window;
    window.title = program.name;
    window.fullscreen = options.fullscreen;
    window.scale = options.scale;
    bool ran = false;
    exitCode = RunInWindow(window, [&](Backend& backend, DisplaySink& sink) {
      ran = true;
      ScriptedBackend scripted(backend, options.keys);
      return run(scripted, &sink);
    });
    if (!ran) return exitCode;  // no window could be opened; it said why
  }

  if (recorder && !recorder->Close(error)) {
    std::cerr << program.name << ": " << error << "\n";
    exitCode = 1;
  }
  if (screenshots.failed()) {
    std::cerr << program.name << ": " << screenshots.error() << "\n";
    exitCode = 1;
  }
  if (capture.failed()) {
    std::cerr << program.name << ": " << capture.error() << "\n";
    exitCode = 1;
  }
  if (report.is_open()) {
    report << ReportJson(result);
    report.close();
    if (!report) {
      std::cerr << program.name << ": cannot write the report file " << options.reportFile << "\n";
      exitCode = 1;
    }
  }
  if (options.reportToStandardOutput) {
    std::cout << ReportJson(result) << std::flush;
  } else {
    PrintTextScreen(result.finalDisplay);
  }
  return exitCode;
}

}  // namespace pc

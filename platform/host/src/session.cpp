// Running a program from the command line on the backend it chooses, with the capture, the
// recording, the report and the closing text on standard output.
#include "platform/host/session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "capture_sink.h"
#include "command_line.h"
#include "kept_settings.h"
#include "key_file.h"
#include "output_checks.h"
#include "pending_file.h"
#include "platform/core/headless_backend.h"
#include "platform/core/quoted.h"
#include "platform/core/report.h"
#include "platform/host/window.h"
#include "record/recorder.h"
#include "record/screenshot.h"
#include "run_control.h"
#include "run_signals.h"
#include "text_file.h"

namespace pc {
namespace {

// The text screen left at exit, as it stays in the terminal: the rows up to the last one
// that holds anything, without trailing spaces.
std::string TextScreenText(const DisplayState& display) {
  std::string text;
  if (display.mode != VideoModeText) return text;
  const auto lines = TextScreenLines(display.text);
  size_t last = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(' ') != std::string::npos) last = i + 1;
  }
  for (size_t i = 0; i < last; ++i) {
    const size_t end = lines[i].find_last_not_of(' ');
    text += (end == std::string::npos ? "" : lines[i].substr(0, end + 1)) + "\n";
  }
  return text;
}

// Writes `text` on standard output; 0, or the errno of the write that failed.
int WriteStandardOutput(const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    data += written;
    left -= static_cast<size_t>(written);
  }
  return 0;
}

// The looks changed with the window's keys are kept in the settings file for the next run.
void KeepLooks(const std::string& name, const CommandLine& options, const WindowLooks& left) {
  auto yesNo = [](bool on) { return std::string(on ? "yes" : "no"); };
  std::vector<Setting> changed;
  if (left.scaling != options.scaling) changed.push_back({"scaling", ScalingName(left.scaling)});
  if (left.aspect != options.aspect) changed.push_back({"aspect", AspectName(left.aspect)});
  if (left.crt != options.crt) changed.push_back({"crt", yesNo(left.crt)});
  if (left.fullscreen != options.fullscreen)
    changed.push_back({"fullscreen", yesNo(left.fullscreen)});
  const std::string path = SettingsPath();
  std::string error;
  if (!path.empty() && !KeepSettings(path, changed, error))
    std::cerr << name << ": " << error << "\n";
}

// One run from the command line: its outputs, checked and made before the machine starts
// and finished after it stops, and the report.
class Session {
 public:
  Session(const ProgramDescription& program, const CommandLine& options)
      : program_(program),
        options_(options),
        capture_(options.captureDirectory),
        screenshots_(program.name, options.screenshots, options.screenshotDirectory) {}

  // Checks every output, then makes them; the exit code when that fails, else 0.
  int Prepare() {
    if (const auto problem = CheckOutputs(OutputsOf(options_))) {
      Say(problem->message);
      return problem->exitCode;
    }
    // --screenshot saves into its folder (made then, if missing) whatever the run does.
    if (!options_.screenshots.empty() && !options_.screenshotDirectory.empty()) {
      if (const auto problem =
              CheckOutputs({{"--screenshot-dir", options_.screenshotDirectory, true, false}})) {
        Say(problem->message);
        return problem->exitCode;
      }
    }
    std::string error;
    if (!options_.captureDirectory.empty() && !folders_.Make(options_.captureDirectory, error)) {
      Say(error);
      return 1;
    }
    if (!options_.recordFile.empty()) {
      recorder_ = OpenRecorder(
          {options_.recordFile, options_.recordEvery, options_.recordWidth, options_.recordHeight},
          error);
      if (!recorder_) {
        Say(error);
        folders_.RemoveIfEmpty();
        return 1;
      }
    }
    return 0;
  }

  // A run whose window never opened: what Prepare made goes again.
  void Abandon() {
    recorder_.reset();
    folders_.RemoveIfEmpty();
  }

  // Runs the program on `backend` to its end and finishes every output; the exit code, which
  // End may still change.
  int Run(Backend& backend, DisplaySink* window) {
    MachineSetup setup;
    setup.command = program_.name;
    if (options_.stop) setup.stopAt = TimeOf(*options_.stop);
    RunControl control(backend, [this] { return OutputFailed(); });
    if (options_.headless && !options_.stop)
      control.HintAfter(program_.name, LastKeyTime(options_.keys));
    Machine machine(control, setup);
    if (window != nullptr) machine.AddDisplaySink(*window);
    if (!options_.captureDirectory.empty()) machine.AddDisplaySink(capture_);
    if (recorder_) machine.AddDisplaySink(*recorder_);
    if (!options_.screenshots.empty()) machine.AddDisplaySink(screenshots_);
    result_ = RunOnMachine(machine, program_.entry);
    return Conclude();
  }

  // Once the window (if any) has closed, so that what it found is in the report too: a
  // display that failed during the run ends it with exit code 1, unless a signal or a failed
  // output ended it. Then writes the key file, standard output and the report file, in that
  // order, so that the report says how the others went; the exit code.
  int End(bool displayFailed, const std::vector<ScriptedKey>& keysPlayed) {
    const bool signalled = result_.reason == ProgramExit::Reason::Signal;
    if (displayFailed && !signalled && result_.reason != ProgramExit::Reason::OutputFailed) {
      result_.reason = ProgramExit::Reason::DisplayFailed;
      result_.exitCode = 1;
    }
    std::string error;
    if (!options_.saveKeysFile.empty()) {
      PendingFile keys;
      if (!keys.Create(options_.saveKeysFile, error) ||
          !keys.WriteAll(KeyFileText(program_.name, keysPlayed), error) || !keys.Commit(error)) {
        Say(error);
        FailedAfterRun();
      }
    }
    // Standard output as other programs treat it: a reader that has gone ends this one
    // quietly, of SIGPIPE (once the report says so), and one that cannot be written (a full
    // disk) is an output that failed.
    const int written =
        WriteStandardOutput(options_.reportToStandardOutput ? ReportJson(result_)
                                                            : TextScreenText(result_.finalDisplay));
    const bool readerGone = written == EPIPE && !signalled;
    if (readerGone) {
      result_.reason = ProgramExit::Reason::Signal;
      result_.signalName = SignalName(SIGPIPE);
      result_.exitCode = 128 + SIGPIPE;
    } else if (written != 0 && written != EPIPE) {
      Say("cannot write the standard output");
      FailedAfterRun();
    }
    int exitCode = result_.exitCode;
    if (!options_.reportFile.empty() && !options_.reportToStandardOutput) {
      PendingFile report;
      if (!report.Create(options_.reportFile, error) ||
          !report.WriteAll(ReportJson(result_), error) || !report.Commit(error)) {
        Say(error);
        if (!signalled && !readerGone) exitCode = 1;
      }
    }
    if (readerGone) {
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    }
    return exitCode;
  }

  const RunResult& result() const { return result_; }

 private:
  void Say(const std::string& message) const {
    std::cerr << program_.name << ": " << message << "\n";
  }

  // An output written after the run that failed: the run's end, unless a signal ended it.
  void FailedAfterRun() {
    if (result_.reason == ProgramExit::Reason::Signal) return;
    result_.reason = ProgramExit::Reason::OutputFailed;
    result_.exitCode = 1;
  }

  bool OutputFailed() const {
    return (recorder_ && recorder_->failed()) || capture_.failed() || screenshots_.failed();
  }

  // Finishes the outputs; the exit code, which the report holds too.
  int Conclude() {
    std::vector<std::string> failures;
    std::string error;
    if (recorder_ && !recorder_->Close(error)) failures.push_back(error);
    if (screenshots_.failed()) failures.push_back(screenshots_.error());
    if (capture_.failed()) failures.push_back(capture_.error());
    for (const std::string& failure : failures) Say(failure);
    // A signal's exit code stands; any failed output, even one that failed only as it was
    // finished, makes it 1 otherwise.
    int exitCode = result_.exitCode;
    const int signal = RequestedSignal();
    if (signal != 0) {
      result_.reason = ProgramExit::Reason::Signal;
      result_.signalName = SignalName(signal);
      exitCode = 128 + signal;
    } else if (!failures.empty()) {
      result_.reason = ProgramExit::Reason::OutputFailed;
      exitCode = 1;
    }
    folders_.RemoveIfEmpty();
    result_.exitCode = exitCode;
    return exitCode;
  }

  const ProgramDescription& program_;
  const CommandLine& options_;
  MadeFolders folders_;
  std::unique_ptr<Recorder> recorder_;
  CaptureSink capture_;
  ScreenshotSink screenshots_;
  RunResult result_;
};

}  // namespace

int RunProgram(const ProgramDescription& program, int argc, char** argv) {
  CommandLine options;
  std::string error;
  // The settings first, so that the command line overrides them.
  std::vector<std::string> warnings;
  if (const std::string settings = SettingsPath(); !settings.empty()) {
    // A few lines: anything larger (or a pipe, a device) is not a settings file, and must
    // neither block nor fill the memory before even --help.
    constexpr size_t MaxSettingsBytes = 64 << 10;
    std::string text;
    std::string why;
    const TextFileRead read = ReadTextFile(settings, MaxSettingsBytes, text, why);
    if (read == TextFileRead::Refused)
      warnings.push_back("cannot read the settings file " + Quoted(settings) + ": " + why +
                         " (ignored)");
    ApplySettings(settings, text, options, warnings);
  }
  if (ParseCommandLine(program, argc, argv, options, error) != ParseOutcome::Ok) {
    std::cerr << program.name << ": " << error << "\n";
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
  for (const std::string& warning : warnings) std::cerr << program.name << ": " << warning << "\n";
  for (const ProgramFlag& flag : program.flags) {
    for (const std::string& given : options.programFlags) {
      if (given == flag.name && flag.value != nullptr) *flag.value = true;
    }
  }

  InstallRunSignals();
  Session session(program, options);
  if (const int failed = session.Prepare(); failed != 0) return failed;

  int exitCode = 0;
  std::vector<ScriptedKey> keysPlayed = options.keys;
  if (options.headless) {
    HeadlessBackend backend(options.keys);
    session.Run(backend, nullptr);
    exitCode = session.End(false, keysPlayed);
  } else {
    WindowOptions window;
    window.title = program.name;
    window.fullscreen = options.fullscreen;
    window.scale = options.scale;
    // A run that a signal or a failed output ended does not wait for a key.
    window.endRequested = [&session] {
      return RequestedSignal() != 0 || session.result().reason == ProgramExit::Reason::OutputFailed;
    };
    window.keys = options.keys;
    if (options.at) window.openAt = RetraceAt(*options.at);
    // The help on the window's display says the program's keys as --help does.
    for (const ProgramKey& key : program.keys) window.programKeys.push_back({key.name, key.what});
    window.scaling = options.scaling;
    window.aspect = options.aspect;
    window.crt = options.crt;
    window.screenshotDirectory = options.screenshotDirectory;
    window.keysPlayed = &keysPlayed;
    // A capture or a recording follows the machine's one timeline.
    window.seekBack = options.captureDirectory.empty() && options.recordFile.empty();
    WindowLooks looks{options.scaling, options.aspect, options.crt, options.fullscreen};
    window.looksLeft = &looks;
    bool displayFailed = false;
    window.displayFailed = &displayFailed;
    bool ran = false;
    window.displayLost = [&] {
      if (!ran) {
        session.Abandon();
        return 1;
      }
      KeepLooks(program.name, options, looks);
      return session.End(true, keysPlayed);
    };
    exitCode = RunInWindow(window, [&](Backend& backend, DisplaySink& sink) {
      ran = true;
      return session.Run(backend, &sink);
    });
    if (!ran) {  // no window could be opened; it said why
      session.Abandon();
      return exitCode;
    }
    KeepLooks(program.name, options, looks);
    exitCode = session.End(displayFailed, keysPlayed);
  }
  return exitCode;
}

}  // namespace pc

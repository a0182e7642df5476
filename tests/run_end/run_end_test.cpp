// How runs end, whatever ends them: signals, --stop, a stalled or broken ffmpeg, a full disk,
// outputs that cannot be written. Each run is the real program in a child process of its
// own, in a private folder; afterwards the folder holds only whole files.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/png/png_codec.h"
#include "run_command.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A program run through the shell in `folder`, with its standard output and error in files.
class Child {
 public:
  Child(const test_support::TempFolder& folder, const std::string& command)
      : out_(folder / "child.out"), err_(folder / "child.err") {
    const std::string line = "cd '" + folder.string() + "' && exec " + command + " >'" +
                             out_.string() + "' 2>'" + err_.string() + "'";
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    started_ = Clock::now();
    EXPECT_EQ(posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Waits until `ready` holds, at most `limit`.
  bool WaitFor(const std::function<bool()>& ready, Clock::duration limit = 30s) const {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
      if (ready()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return ready();
  }

  void Signal(int signal) const { ::kill(pid_, signal); }

  // The wait status, after at most `limit` (the child is killed then).
  int Wait(Clock::duration limit = 60s) {
    int status = 0;
    for (const auto end = Clock::now() + limit;;) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
      if (Clock::now() >= end) {
        ADD_FAILURE() << "the run did not end in time";
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(5ms);
    }
    pid_ = -1;
    took_ = Clock::now() - started_;
    return status;
  }

  std::string out() const { return ReadFile(out_); }
  std::string err() const { return ReadFile(err_); }
  Clock::duration took() const { return took_; }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
  Clock::time_point started_;
  Clock::duration took_{};
};

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

size_t CountFiles(const fs::path& folder, const std::string& extension) {
  size_t count = 0;
  std::error_code code;
  for (const auto& entry : fs::recursive_directory_iterator(folder, code))
    count += entry.path().extension() == extension;
  return count;
}

// Temporary files of unfinished outputs, anywhere in the folder.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".part") found.push_back(entry.path().string());
  }
  return found;
}

bool WholePng(const fs::path& path) {
  std::string error;
  return png_codec::ReadFile(path.string(), png_codec::ReadAs::Rgb, error).has_value();
}

// The number of frames of a GIF that giflib reads to its end, or -1.
int GifFrames(const fs::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return -1;
  const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
  DGifCloseFile(gif, &error);
  return frames;
}

// A process that is gone (or a zombie about to go) is not left running.
bool Running(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

const std::string Vector = VECTOR_PATH;
const std::string Bounce = BOUNCE_PATH;
// Runs a command on an X server of its own.
const std::string XvfbRun = XVFB_RUN;
// vector without Escape runs for ever; this key is never due.
const std::string Endless = Vector + " --headless --press esc@r1000000000";

TEST(RunEnd, ASignalEndsTheRunWithEveryOutputWholeAndItsExitCode) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const test_support::TempFolder folder("run-end-signal");
    Child child(folder, Endless + " --record run.gif --capture cap --report run.json");
    ASSERT_TRUE(child.WaitFor([&] { return CountFiles(folder / "cap", ".png") >= 40; }));
    child.Signal(signal);
    const int status = child.Wait();
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EQ(ExitCode(status), 128 + signal) << child.err();
    EXPECT_TRUE(WIFEXITED(status));  // it ended by itself, cleanly
    EXPECT_EQ(child.err(), "");
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
    const std::string report = ReadFile(folder / "run.json");
    EXPECT_NE(report.find("\"exit_code\": " + std::to_string(128 + signal)), std::string::npos)
        << report.substr(0, 200);
    EXPECT_NE(report.find("\"end\": \"signal\""), std::string::npos);
    // A GIF frame lasts two hundredths at least: about one for every two of the 40 pictures.
    EXPECT_GT(GifFrames(folder / "run.gif"), 15);
    const size_t pictures = CountFiles(folder / "cap", ".png");
    char last[32];
    std::snprintf(last, sizeof last, "%06zu.png", pictures);
    EXPECT_TRUE(WholePng(folder / "cap" / last)) << last;
  }
}

// An ffmpeg stand-in on a PATH of its own, bin/ffmpeg: it writes its process id to
// ffmpeg.pid, then runs `script`.
void PutFakeFfmpeg(const test_support::TempFolder& folder, const std::string& script) {
  fs::create_directory(folder / "bin");
  WriteFile(folder / "bin" / "ffmpeg",
            "#!/bin/sh\necho $$ > '" + (folder / "ffmpeg.pid").string() + "'\n" + script + "\n");
  fs::permissions(folder / "bin" / "ffmpeg", fs::perms::owner_all);
}

// The ffmpeg on the PATH, for a stand-in that runs it.
std::string RealFfmpeg() {
  const std::string found = test_support::RunCommand("command -v ffmpeg").out;
  return found.substr(0, found.find('\n'));
}

// The frames of a video that ffmpeg decodes, or -1.
int VideoFrames(const fs::path& video) {
  const auto frames = test_support::RunCommand(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=nb_read_frames -of csv=p=0 " +
      video.string());
  return frames.exitCode == 0 && !frames.out.empty() ? std::atoi(frames.out.c_str()) : -1;
}

TEST(RunEnd, ASignalFinishesAVideoThatPlays) {
  if (test_support::RunCommand("command -v ffprobe").exitCode != 0)
    GTEST_SKIP() << "ffmpeg's ffprobe is needed to read the video back";
  for (const auto& [video, signal] : {std::pair{"run.mp4", SIGTERM}, {"run.webm", SIGQUIT}}) {
    const test_support::TempFolder folder("run-end-video");
    Child child(folder, Endless + " --record " + video);
    // ffmpeg has the first pictures once its output has grown.
    ASSERT_TRUE(child.WaitFor([&] {
      for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".part" && entry.file_size() > 10'000) return true;
      }
      return false;
    }));
    child.Signal(signal);
    SCOPED_TRACE(video);
    EXPECT_EQ(ExitCode(child.Wait()), 128 + signal) << child.err();
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
    EXPECT_GT(VideoFrames(folder / video), 30);
  }
}

// An ffmpeg that takes its input at 1.3 MB/s (five 640x400 frames a second), as a slow
// encoder does, before the real one; it reads a file back at full speed.
void PutSlowFfmpeg(const test_support::TempFolder& folder) {
  PutFakeFfmpeg(folder, "case \" $* \" in *\" pipe:0 \"*) ;; *) exec " + RealFfmpeg() +
                            " \"$@\";; esac\n"
                            "perl -e 'binmode STDIN; binmode STDOUT; $| = 1; while (read(STDIN, "
                            "$b, 65536)) { print $b; select(undef, undef, undef, 0.05) }' | " +
                            RealFfmpeg() + " \"$@\"");
}

TEST(RunEnd, ASignalFinishesAVideoWithWhatItHasWithoutWaitingForASlowEncoder) {
  if (test_support::RunCommand("command -v ffprobe && command -v perl").exitCode != 0)
    GTEST_SKIP() << "ffmpeg, its ffprobe and perl are needed";
  const test_support::TempFolder folder("run-end-slow");
  PutSlowFfmpeg(folder);
  Child child(folder, "env PATH='" + (folder / "bin").string() + ":/usr/bin:/bin' " + Endless +
                          " --record run.mp4 --report run.json");
  ASSERT_TRUE(child.WaitFor([&] { return fs::exists(folder / "ffmpeg.pid"); }));
  std::this_thread::sleep_for(2s);
  child.Signal(SIGINT);
  const auto signalled = Clock::now();
  EXPECT_EQ(ExitCode(child.Wait()), 128 + SIGINT) << child.err();
  // The closing hold alone would be 210 frames more: 40 s at this speed.
  EXPECT_LT(Clock::now() - signalled, 6s);
  EXPECT_EQ(child.err(), "");
  EXPECT_NE(ReadFile(folder / "run.json").find("\"end\": \"signal\""), std::string::npos);
  EXPECT_GT(VideoFrames(folder / "run.mp4"), 3);
  EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
}

TEST(RunEnd, ASignalIgnoredFromTheStartStaysIgnored) {
  // As nohup leaves SIGHUP, and a script's background job SIGINT and SIGQUIT.
  for (const auto& [signal, name] :
       {std::pair{SIGHUP, "HUP"}, {SIGINT, "INT"}, {SIGQUIT, "QUIT"}}) {
    const test_support::TempFolder folder("run-end-ignored");
    Child child(folder, std::string("/bin/sh -c \"trap '' ") + name + "; exec " + Endless +
                            " --capture cap --report run.json\"");
    ASSERT_TRUE(child.WaitFor([&] { return CountFiles(folder / "cap", ".png") >= 10; }));
    child.Signal(signal);
    child.Signal(signal);  // not even a second one ends it
    const size_t before = CountFiles(folder / "cap", ".png");
    SCOPED_TRACE(name);
    EXPECT_TRUE(child.WaitFor([&] { return CountFiles(folder / "cap", ".png") > before + 20; }));
    child.Signal(SIGTERM);
    EXPECT_EQ(ExitCode(child.Wait()), 128 + SIGTERM) << child.err();
    EXPECT_NE(ReadFile(folder / "run.json").find("\"signal\": \"SIGTERM\""), std::string::npos);
  }
}

// Pictures reach a windowed run's recording once the window shows them.
bool RecordingUnderWay(const test_support::TempFolder& folder) {
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.path().extension() == ".part" && entry.file_size() > 100'000) return true;
  }
  return false;
}

TEST(RunEnd, ASignalEndsARunInAWindowToo) {
  if (test_support::RunCommand("command -v Xvfb").exitCode != 0)
    GTEST_SKIP() << "Xvfb is needed for a window without a display";
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) {
    const test_support::TempFolder folder("run-end-window");
    Child child(folder, XvfbRun + " sh -c 'echo $$ > run.pid; exec " + Bounce +
                            " --record run.gif --report run.json'");
    ASSERT_TRUE(child.WaitFor([&] { return RecordingUnderWay(folder); }));
    ::kill(std::stoi(ReadFile(folder / "run.pid")), signal);
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EQ(ExitCode(child.Wait()), 128 + signal) << child.err();
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
    EXPECT_NE(ReadFile(folder / "run.json").find("\"end\": \"signal\""), std::string::npos);
    EXPECT_GT(GifFrames(folder / "run.gif"), 10);
  }
}

// The X server dying, or killed, during a windowed run: one line in the program's words (not
// Xlib's, which would end the process before anything else is written), every output
// finished and the report of a display that failed.
TEST(RunEnd, ALostDisplayEndsTheRunWithOneLineAndEveryOutputWritten) {
  if (test_support::RunCommand("command -v Xvfb").exitCode != 0)
    GTEST_SKIP() << "Xvfb is needed for a window without a display";
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const test_support::TempFolder folder("run-end-lost");
    // The server is the script's other child.
    Child child(folder, XvfbRun + " sh -c 'pgrep -P $PPID -x Xvfb > xvfb.pid; exec " + Bounce +
                            " --record run.gif --report run.json --save-keys keys.txt'");
    ASSERT_TRUE(child.WaitFor([&] { return RecordingUnderWay(folder); }));
    ::kill(std::stoi(ReadFile(folder / "xvfb.pid")), signal);
    EXPECT_EQ(ExitCode(child.Wait()), 1);
    // The script's shell may say how its server ended.
    std::string said;
    std::istringstream err(child.err());
    for (std::string line; std::getline(err, line);) {
      if (line.find("Xvfb") == std::string::npos) said += line + "\n";
    }
    EXPECT_TRUE(said.rfind("bounce: the display was lost (X server ':", 0) == 0 &&
                said.find("' is gone)\n") == said.size() - 11)
        << said;
    EXPECT_EQ(LineCount(said), 1u) << said;
    const std::string report = ReadFile(folder / "run.json");
    EXPECT_NE(report.find("\"exit_code\": 1,\n  \"end\": \"display failed\""), std::string::npos)
        << report;
    EXPECT_EQ(ReadFile(folder / "keys.txt").rfind("# bounce key events", 0), 0u);
    EXPECT_GT(GifFrames(folder / "run.gif"), 10);
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
  }
}

// ffmpeg stand-ins that misbehave. A child of a stand-in writes its id to ffmpeg.child.
struct FakeFfmpeg {
  const char* name;
  const char* script;  // after "echo $$ > ffmpeg.pid"
  const char* message;
};

const FakeFfmpeg FakeFfmpegs[] = {
    {"stops reading", "exec sleep 60", "ffmpeg took no frame for 10 s while recording 'run.mp4'"},
    {"stops reading, in a wrapper", "sleep 60 & echo $! > ffmpeg.child; wait",
     "ffmpeg took no frame for 10 s while recording 'run.mp4'"},
    {"never exits", "cat >/dev/null; exec sleep 60",
     "ffmpeg did not finish 'run.mp4' within 15 s of its last frame"},
    {"exits 0 early", "head -c 1000 >/dev/null; exit 0",
     "ffmpeg ended (exit status 0) before it had taken every frame of 'run.mp4'"},
    {"takes every frame, writes nothing, exits 0", "cat >/dev/null; exit 0",
     "ffmpeg ended (exit status 0) but 'run.mp4' holds 0 of the "},
    {"fails after every frame", "cat >/dev/null; echo \"Unknown encoder 'libx264'\" >&2; exit 1",
     "ffmpeg failed to record 'run.mp4': Unknown encoder 'libx264'"},
};

TEST(RunEnd, AnFfmpegThatStallsNeverExitsEndsEarlyOrWritesNothingEndsTheRunWithOneLine) {
  // Every stand-in is written before any run starts: a child started while another thread
  // still had a script open for writing would keep it open, and running that script would
  // fail ("Text file busy").
  std::vector<std::unique_ptr<test_support::TempFolder>> folders;
  for (const FakeFfmpeg& fake : FakeFfmpegs) {
    folders.push_back(std::make_unique<test_support::TempFolder>("run-end-ffmpeg"));
    PutFakeFfmpeg(*folders.back(), fake.script);
  }
  std::vector<std::future<void>> runs;
  for (size_t i = 0; i < std::size(FakeFfmpegs); ++i) {
    runs.push_back(std::async(std::launch::async, [&fake = FakeFfmpegs[i], &folder = *folders[i]] {
      Child child(folder, "env PATH='" + (folder / "bin").string() + ":/usr/bin:/bin' " + Bounce +
                              " --headless --record run.mp4 --report run.json");
      const int status = child.Wait(60s);
      SCOPED_TRACE(fake.name);
      EXPECT_EQ(ExitCode(status), 1);
      const std::string err = child.err();
      EXPECT_EQ(err.rfind(std::string("bounce: ") + fake.message, 0), 0u) << err;
      EXPECT_EQ(LineCount(err), 1u) << err;
      EXPECT_FALSE(fs::exists(folder / "run.mp4"));
      EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
      const std::string report = ReadFile(folder / "run.json");
      EXPECT_NE(report.find("\"exit_code\": 1,"), std::string::npos) << report.substr(0, 200);
      EXPECT_NE(report.find("\"end\": \"output failed\""), std::string::npos)
          << report.substr(0, 200);
      for (const char* file : {"ffmpeg.pid", "ffmpeg.child"}) {
        const std::string pid = ReadFile(folder / file);
        if (pid.empty() && std::string(file) == "ffmpeg.child") continue;
        ASSERT_FALSE(pid.empty()) << file;
        EXPECT_TRUE(child.WaitFor([&] { return !Running(std::stoi(pid)); }, 1s))
            << file << ": left running";
      }
      // The watchdog gives ffmpeg 15 s after the last frame; the run before it takes seconds
      // more under the sanitizers on a busy machine. Well below the 60 s wait, so a run the
      // watchdog never ended still fails here.
      EXPECT_LT(child.took(), 45s);
    }));
  }
  for (auto& run : runs) run.get();
}

TEST(RunEnd, AnOutputThatFailsClosesTheWindowWithoutWaitingForAKey) {
  if (test_support::RunCommand("command -v Xvfb").exitCode != 0)
    GTEST_SKIP() << "Xvfb is needed for a window without a display";
  const test_support::TempFolder folder("run-end-window-fails");
  PutFakeFfmpeg(folder, "head -c 1000 >/dev/null; exit 0");
  Child child(folder, "env PATH='" + (folder / "bin").string() + ":/usr/bin:/bin' " + XvfbRun +
                          " " + Bounce + " --record run.mp4");
  EXPECT_EQ(ExitCode(child.Wait(30s)), 1);
  EXPECT_NE(child.err().find("ffmpeg ended (exit status 0) before"), std::string::npos)
      << child.err();
  EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
}

TEST(RunEnd, ASecondSignalEndsAtOnceAndLeavesNoTemporaryFile) {
  const test_support::TempFolder folder("run-end-twice");
  PutFakeFfmpeg(folder, "cat >/dev/null; exec sleep 60");  // the first signal waits for it
  Child child(folder, "env PATH='" + (folder / "bin").string() + ":/usr/bin:/bin' " + Endless +
                          " --record run.mp4 --report run.json");
  ASSERT_TRUE(child.WaitFor([&] { return fs::exists(folder / "ffmpeg.pid"); }));
  std::this_thread::sleep_for(300ms);
  child.Signal(SIGINT);
  std::this_thread::sleep_for(500ms);
  child.Signal(SIGINT);
  const int status = child.Wait(10s);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_LT(child.took(), 5s);
  EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder / "run.mp4"));
  const std::string pid = ReadFile(folder / "ffmpeg.pid");
  EXPECT_TRUE(child.WaitFor([&] { return !Running(std::stoi(pid)); }, 2s));
}

TEST(RunEnd, ASigkillTakesFfmpegAlongAndLeavesOnlyTemporaryFiles) {
  if (test_support::RunCommand("command -v ffprobe").exitCode != 0)
    GTEST_SKIP() << "ffmpeg and its ffprobe are needed";
  const test_support::TempFolder folder("run-end-kill");
  PutFakeFfmpeg(folder, "exec " + RealFfmpeg() + " \"$@\"");
  WriteFile(folder / "run.mp4", "an earlier video");
  Child child(folder, "env PATH='" + (folder / "bin").string() + ":/usr/bin:/bin' " + Endless +
                          " --record run.mp4 --capture cap");
  ASSERT_TRUE(child.WaitFor([&] { return CountFiles(folder / "cap", ".png") >= 40; }));
  const std::string ffmpeg = ReadFile(folder / "ffmpeg.pid");
  ASSERT_FALSE(ffmpeg.empty());
  child.Signal(SIGKILL);
  child.Wait();
  EXPECT_TRUE(child.WaitFor([&] { return !Running(std::stoi(ffmpeg)); }, 2s));
  // What is left: the earlier file as it was, whole pictures and temporary files, among them
  // the video's, which ffmpeg, killed with the program, did not finish.
  EXPECT_EQ(ReadFile(folder / "run.mp4"), "an earlier video");
  for (const auto& entry : fs::recursive_directory_iterator(folder / "cap")) {
    if (entry.path().extension() == ".png") {
      EXPECT_TRUE(WholePng(entry.path())) << entry;
    }
  }
  size_t videos = 0;
  for (const std::string& left : Leftovers(folder.path())) {
    if (left.find("run.mp4.") == std::string::npos) continue;
    ++videos;
    EXPECT_EQ(VideoFrames(left), -1) << left << " was finished after the program had gone";
  }
  EXPECT_EQ(videos, 1u);
}

TEST(RunEnd, AFullDiskIsOneLineExitCode1AndLeavesOnlyWholeFiles) {
  struct Case {
    const char* arguments;
    int limitKb;  // ulimit -f
  };
  // A folder made for the run and left empty by the failure goes again.
  for (const Case c :
       {Case{"--record run.gif", 100}, Case{"--capture cap", 1}, Case{"--report run.json", 2},
        Case{"--screenshot r300", 4}, Case{"--screenshot r300 --screenshot-dir shots", 4}}) {
    const test_support::TempFolder folder("run-end-full");
    WriteFile(folder / "run.json", "the report of an earlier run\n");
    Child child(folder, "/bin/sh -c 'ulimit -f " + std::to_string(c.limitKb) + "; exec " + Endless +
                            " --stop r2000 " + c.arguments + "'");
    const int status = child.Wait();
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(ExitCode(status), 1);
    const std::string err = child.err();
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
    EXPECT_EQ(LineCount(err), 1u) << err;  // libpng says nothing of its own
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(folder / "run.gif"));
    EXPECT_FALSE(fs::exists(folder / "cap"));
    EXPECT_FALSE(fs::exists(folder / "shots"));
    EXPECT_EQ(ReadFile(folder / "run.json"), "the report of an earlier run\n");
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      if (entry.path().extension() == ".png") {
        EXPECT_TRUE(WholePng(entry.path())) << entry;
      }
    }
  }
  // A full standard output too: the closing text or the report on it is not lost unsaid.
  const auto full = test_support::RunCommand(Bounce + " --headless --report - >/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "bounce: cannot write the standard output\n");
}

// What a run left on a filesystem of `kb` KiB of its own: a tmpfs in a mount namespace of
// its own, which a user namespace lets anyone make. It goes with the namespace, so what the
// test reads of it is copied out first.
struct SmallDiskRun {
  int exitCode = -1;
  std::string err;
  std::vector<std::string> files;  // what the folder holds afterwards
  std::string kept;                // the video's bytes afterwards
};

bool SmallDisksCanBeMade() {
  return test_support::RunCommand(
             "unshare --user --map-root-user --mount /bin/sh -c "
             "'mount -t tmpfs -o size=64k tmpfs /tmp'")
             .exitCode == 0;
}

SmallDiskRun RunOnSmallDisk(const test_support::TempFolder& folder, size_t kb,
                            const std::string& video, const std::string& command) {
  fs::create_directory(folder / "disk");
  const std::string d = folder.string();
  const std::string script = "mount -t tmpfs -o size=" + std::to_string(kb) + "k tmpfs '" + d +
                             "/disk' && cd '" + d + "/disk' && printf 'an earlier video' > " +
                             video + " || exit 99\n" + command + " 2>'" + d + "/err'\necho $? >'" +
                             d + "/status'\nls -A >'" + d + "/listing'\ncat " + video + " >'" + d +
                             "/kept'\n";
  WriteFile(folder / "script.sh", script);
  const auto outcome = test_support::RunCommand("unshare --user --map-root-user --mount /bin/sh '" +
                                                (folder / "script.sh").string() + "'");
  SmallDiskRun run;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string status = ReadFile(folder / "status");
  if (!status.empty()) run.exitCode = std::stoi(status);
  run.err = ReadFile(folder / "err");
  std::istringstream listing(ReadFile(folder / "listing"));
  for (std::string line; std::getline(listing, line);) run.files.push_back(line);
  run.kept = ReadFile(folder / "kept");
  return run;
}

// What is written after the run (the key file, standard output) comes before the report,
// which says how it went: its exit code is the run's exit status.
TEST(RunEnd, TheReportSaysHowTheOutputsAfterTheRunWent) {
  struct Case {
    const char* name;
    std::string command;  // in the folder; the status of the run in ./status
    int exitCode;
    const char* end;
    const char* err;
  };
  const std::string run = Bounce + " --headless --report run.json";
  std::vector<Case> cases = {
      {"a full standard output", run + " >/dev/full; echo $? >status", 1, "output failed",
       "bounce: cannot write the standard output\n"},
      // Ended by SIGPIPE as other programs are, quietly.
      // A pipe whose reader is gone before the run starts (perl-base is in every Debian).
      {"a reader that has gone",
       "perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, \">&\", $w) or die; exec "
       "@ARGV' " +
           run + "; echo $? >status",
       141, "signal", ""},
      {"a key file that fills the disk",
       "mount -t tmpfs -o size=4k tmpfs disk && (head -c 1M /dev/zero >disk/fill 2>/dev/null; " +
           run + " --save-keys disk/keys.txt >/dev/null; echo $? >status)",
       1, "output failed", "bounce: cannot write 'disk/keys.txt': No space left on device\n"},
  };
  const bool smallDisks = SmallDisksCanBeMade();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool onDisk = c.command.rfind("mount", 0) == 0;
    if (onDisk && !smallDisks) {
      std::cerr << "skipped (no small filesystem can be made here): " << c.name << "\n";
      continue;
    }
    const test_support::TempFolder folder("run-end-after");
    fs::create_directory(folder / "disk");
    WriteFile(folder / "script.sh", "cd '" + folder.string() + "' && " + c.command + "\n");
    const std::string shell =
        onDisk ? "unshare --user --map-root-user --mount /bin/sh " : "/bin/sh ";
    const auto outcome =
        test_support::RunCommand(shell + "'" + (folder / "script.sh").string() + "'");
    ASSERT_EQ(ReadFile(folder / "status"), std::to_string(c.exitCode) + "\n") << outcome.err;
    EXPECT_EQ(outcome.err, c.err);
    const std::string report = ReadFile(folder / "run.json");
    EXPECT_NE(report.find("\"exit_code\": " + std::to_string(c.exitCode) + ",\n  \"end\": \"" +
                          c.end + "\""),
              std::string::npos)
        << report;
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
  }
}

TEST(RunEnd, AVideoThatTheDiskCannotHoldKeepsTheEarlierFile) {
  if (test_support::RunCommand("command -v ffmpeg").exitCode != 0)
    GTEST_SKIP() << "ffmpeg is needed to record a video";
  if (!SmallDisksCanBeMade())
    GTEST_SKIP() << "no small filesystem can be made here (unshare --user --mount refused)";
  const std::string run = Endless + " --stop r100 --record-size 320x200 --record ";
  std::vector<std::future<void>> formats;
  for (const std::string video : {"run.mp4", "run.mkv", "run.webm"}) {
    formats.push_back(std::async(std::launch::async, [&run, video] {
      SCOPED_TRACE(video);
      const test_support::TempFolder whole("run-end-disk");
      ASSERT_EQ(test_support::RunCommand("cd " + whole.string() + " && " + run + video).exitCode,
                0);
      const size_t size = fs::file_size(whole / video);
      // Room for part of the video (the earlier file takes a page of its own), up to the
      // last few per cent, where only the container's closing index no longer fits; and room
      // for all of it, to show that the disk is the only difference.
      for (const double fraction : {0.3, 0.9, 0.97, 0.995, 1.5}) {
        SCOPED_TRACE(fraction);
        const test_support::TempFolder folder("run-end-disk");
        const size_t kb = 4 + static_cast<size_t>(fraction * static_cast<double>(size)) / 4096 * 4;
        const SmallDiskRun outcome = RunOnSmallDisk(folder, kb, video, run + video);
        EXPECT_EQ(outcome.files, std::vector<std::string>{video});
        if (fraction > 1) {
          EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
          EXPECT_EQ(outcome.kept.size(), size);
          continue;
        }
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
        EXPECT_EQ(outcome.err.rfind("vector: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.kept == "an earlier video") << outcome.kept.size() << " bytes";
      }
    }));
  }
  for (auto& format : formats) format.get();
}

TEST(RunEnd, NotEnoughMemoryForARecordingIsOneLineAndLeavesNothing) {
  const std::string limit = "ulimit -v 40000 && ";
  if (test_support::RunCommand(limit + Bounce + " --version").exitCode != 0)
    GTEST_SKIP() << "the program cannot start in 40 MB of address space (a sanitizer build)";
  std::vector<std::string> videos = {"run.gif"};
  if (test_support::RunCommand("command -v ffmpeg").exitCode == 0) videos.push_back("run.mp4");
  for (const std::string& video : videos) {
    const test_support::TempFolder folder("run-end-memory");
    WriteFile(folder / video, "an earlier recording");
    const auto outcome = test_support::RunCommand(
        "cd " + folder.string() + " && " + limit + Bounce +
        " --headless --record-size 7680x7680 --report run.json --record " + video);
    SCOPED_TRACE(video);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              "bounce: there is not enough memory to record '" + video + "' at 7680x7680\n");
    EXPECT_EQ(ReadFile(folder / video), "an earlier recording");
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
    EXPECT_NE(ReadFile(folder / "run.json").find("\"end\": \"output failed\""), std::string::npos);
  }
}

// A file that has its name is on the disk (synced) before: after a crash or a power cut a
// name never holds an empty file. The run's system calls, as strace sees them (-y names each
// descriptor's file): each file synced under its temporary name before it is renamed or
// linked to its own, then its folder; a capture's thousands of files synced in one go, after
// the last of them has its name.
TEST(RunEnd, EveryOutputIsOnTheDiskBeforeTheRunEnds) {
  if (test_support::RunCommand("strace -o /dev/null true").exitCode != 0)
    GTEST_SKIP() << "strace is needed (and allowed to trace)";
  const test_support::TempFolder folder("run-end-sync");
  const auto outcome = test_support::RunCommand(
      "cd " + folder.string() +
      // The sanitizer build's leak checker cannot work under a tracer.
      " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -y -o trace -e "
      "trace=fsync,fdatasync,syncfs,rename,renameat,renameat2,link,"
      "linkat " +
      Vector +
      " --headless --stop r30 --report run.json --save-keys keys.txt --capture cap "
      "--screenshot r10 --record run.gif");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::vector<std::string> calls;  // without the thread's number
  std::istringstream trace(ReadFile(folder / "trace"));
  for (std::string line; std::getline(trace, line);) {
    const size_t call = line.find_first_not_of(' ', line.find(' '));
    if (call != std::string::npos) calls.push_back(line.substr(call));
  }
  auto find = [&](size_t from, const std::string& start) {
    for (size_t i = from; i < calls.size(); ++i) {
      if (calls[i].rfind(start, 0) == 0) return i;
    }
    return calls.size();
  };
  const std::string synced = "fsync(";
  for (const std::string name : {"run.json", "keys.txt", "run.gif", "vector-0001.png"}) {
    SCOPED_TRACE(name);
    size_t named = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if ((calls[i].rfind("rename(", 0) == 0 || calls[i].rfind("link(", 0) == 0) &&
          calls[i].find(", \"" + name + "\")") != std::string::npos)
        named = i;
    }
    ASSERT_LT(named, calls.size()) << ReadFile(folder / "trace");
    // rename("run.json.123-4.part", "run.json"): the temporary's name, as -y shows it.
    const size_t quote = calls[named].find('"');
    const std::string temporary =
        calls[named].substr(quote + 1, calls[named].find('"', quote + 1) - quote - 1);
    size_t sync = calls.size();
    for (size_t i = 0; i < named; ++i) {
      if (calls[i].rfind(synced, 0) == 0 &&
          calls[i].find("/" + temporary + ">)") != std::string::npos)
        sync = i;
    }
    EXPECT_LT(sync, named) << "not synced before it has its name";
    const size_t after = find(named, synced);
    if (after == calls.size()) {
      ADD_FAILURE() << "its folder is not synced after";
      continue;
    }
    EXPECT_NE(calls[after].find("<" + fs::canonical(folder.path()).string() + ">)"),
              std::string::npos)
        << calls[after];
  }
  size_t lastCaptured = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].rfind("rename(\"cap/", 0) == 0) lastCaptured = i;
  }
  ASSERT_GT(lastCaptured, 0u);
  const size_t all = find(lastCaptured, "syncfs(");
  ASSERT_LT(all, calls.size()) << "the capture is not synced after its last file";
  EXPECT_NE(calls[all].find("/cap>)"), std::string::npos) << calls[all];
}

TEST(RunEnd, OutputsAreCheckedBeforeAnythingIsMade) {
  struct Case {
    const char* arguments;
    int exitCode;
    const char* message;
  };
  for (const Case c : {
           Case{"--capture cap --record /proc/no-such-folder/run.gif", 1,
                "cannot write '/proc/no-such-folder/run.gif' (--record): there is no folder"},
           Case{"--capture cap --record run.mp4", 1,
                "cannot record 'run.mp4': the ffmpeg program is not on the PATH"},
           Case{"--record run.gif --report run.gif", 2,
                "--record and --report name the same file 'run.gif'"},
           Case{"--record old.gif --report ./sub/../link.json", 2, "name the same file"},
           Case{"--record old.gif --report hard-link.json", 2, "name the same file"},
           Case{"--capture cap --report cap/000005.png", 2,
                "--report 'cap/000005.png' is inside the --capture folder 'cap'"},
           Case{"--capture cap --record cap/sub/../run.gif", 2, "inside the --capture folder"},
           Case{"--record folder.gif", 1, "cannot write 'folder.gif' (--record): it is a folder"},
           Case{"--report /dev/null", 1, "it is not a regular file"},
           // A folder is made for the run, but not the folders above it, as for a file.
           Case{"--capture missing/cap", 1,
                "cannot write 'missing/cap' (--capture): there is no folder 'missing'"},
           Case{"--capture sub/missing/cap/", 1, "there is no folder 'sub/missing'"},
           Case{"--screenshot r5 --screenshot-dir missing/shots", 1,
                "cannot write 'missing/shots' (--screenshot-dir): there is no folder 'missing'"},
       }) {
    const test_support::TempFolder folder("run-end-order");
    fs::create_directory(folder / "folder.gif");
    WriteFile(folder / "old.gif", "an earlier recording");
    fs::create_hard_link(folder / "old.gif", folder / "hard-link.json");
    fs::create_symlink("old.gif", folder / "link.json");
    fs::create_directory(folder / "sub");
    const std::string before = test_support::RunCommand("ls -R " + folder.string()).out;
    // No ffmpeg on this PATH.
    const auto outcome =
        test_support::RunCommand("cd " + folder.string() + " && PATH=" + folder.string() + " " +
                                 Bounce + " --headless " + c.arguments);
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(test_support::RunCommand("ls -R " + folder.string()).out, before);
    EXPECT_EQ(ReadFile(folder / "old.gif"), "an earlier recording");
  }
}

TEST(RunEnd, AFileThatCannotBeWrittenIsRefusedNotReplaced) {
  const test_support::TempFolder folder("run-end-readonly");
  fs::permissions(folder.path(), fs::perms::all);  // anyone may make files here
  WriteFile(folder / "kept.gif", "an earlier recording");
  fs::permissions(folder / "kept.gif",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root may write any file: the run is then made as nobody, for whom it is read-only,
  // with a copy of the program that nobody can reach.
  std::string as;
  std::string program = Bounce;
  if (geteuid() == 0) {
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    program = (folder / "bounce").string();
    fs::copy_file(Bounce, program);
    if (test_support::RunCommand("cd " + folder.string() + " && " + as + program + " --version")
            .exitCode != 0) {
      GTEST_SKIP() << "nobody cannot reach " << folder.string();
    }
  }
  const auto outcome = test_support::RunCommand("cd " + folder.string() + " && " + as + program +
                                                " --headless --record kept.gif");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "bounce: cannot write 'kept.gif' (--record): Permission denied\n");
  EXPECT_EQ(ReadFile(folder / "kept.gif"), "an earlier recording");
}

TEST(RunEnd, AWindowThatCannotOpenLeavesEveryFileAsItWas) {
  // No display at all, and one whose name would reach the terminal raw.
  for (const char* display : {"env -u DISPLAY -u WAYLAND_DISPLAY",
                              "env -u WAYLAND_DISPLAY DISPLAY=\"$(printf '\\033[2J:99\\n')\""}) {
    const test_support::TempFolder folder("run-end-nowindow");
    WriteFile(folder / "run.json", "the report of an earlier run\n");
    const auto outcome =
        test_support::RunCommand("cd " + folder.string() + " && " + display + " " + Bounce +
                                 " --report run.json --capture cap --record run.gif");
    SCOPED_TRACE(display);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(folder / "run.json"), "the report of an earlier run\n");
    EXPECT_FALSE(fs::exists(folder / "cap"));
    EXPECT_FALSE(fs::exists(folder / "run.gif"));
    EXPECT_EQ(Leftovers(folder.path()), std::vector<std::string>{});
  }
}

TEST(RunEnd, AHeadlessRunThatCouldGoOnForEverSaysHowToStopIt) {
  const test_support::TempFolder folder("run-end-hint");
  Child endless(folder, Vector + " --headless --tap space@r10");
  ASSERT_TRUE(endless.WaitFor([&] { return endless.err().find("--stop") != std::string::npos; }));
  endless.Signal(SIGINT);
  EXPECT_EQ(ExitCode(endless.Wait()), 128 + SIGINT);
  EXPECT_EQ(endless.err(),
            "vector: still running after 10 minutes of machine time with no key left in the "
            "script; --stop WHEN ends a run\n");
  // Eleven minutes with --stop: the run ends there, without a word.
  const auto stopped =
      test_support::RunCommand(Vector + " --headless --stop 660000ms --report - 2>&1");
  EXPECT_EQ(stopped.exitCode, 0);
  EXPECT_EQ(stopped.out.rfind("{\n  \"exit_code\": 0,\n  \"end\": \"stopped\",", 0), 0u)
      << stopped.out.substr(0, 200);
}

TEST(RunEnd, EveryExampleOfTheHelpEnds) {
  for (const std::string& program : {Bounce, Vector}) {
    std::istringstream help(test_support::RunCommand(program + " --help").out);
    std::vector<std::string> examples;
    bool inExamples = false;
    for (std::string line; std::getline(help, line);) {
      if (line == "Examples:") inExamples = true;
      if (line.empty()) inExamples = false;
      const std::string name = fs::path(program).filename().string();
      if (inExamples && line.rfind("  " + name + " ", 0) == 0)
        examples.push_back(program + line.substr(2 + name.size()));
    }
    EXPECT_FALSE(examples.empty()) << program;
    for (const std::string& example : examples) {
      const test_support::TempFolder folder("run-end-example");
      Child child(folder, example);
      EXPECT_EQ(ExitCode(child.Wait(120s)), 0) << example << ": " << child.err();
    }
  }
}

// giflib 5.2.1 forgets a frame's own colour table when the next frame has none: vector's
// fade-out makes both kinds. Under the sanitizers a leak fails the run.
TEST(RunEnd, AGifWithFramesOfTheirOwnColoursLeaksNothing) {
  const test_support::TempFolder folder("run-end-gif");
  const auto outcome = test_support::RunCommand("cd " + folder.string() + " && " + Vector +
                                                " --headless --record run.gif --press esc@r140");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_GT(GifFrames(folder / "run.gif"), 100);
}

}  // namespace

// A grammar fuzzer for the command line: thousands of argument lists made of the options'
// names (whole, abbreviated, misspelt), values good and bad (blanks, signs, huge numbers,
// control bytes, outputs that clash), "--" and stray operands, each run by the stand-in
// program in a folder of its own. Whatever the list, the run must end by itself with 0, 1
// or 2, say what was wrong in one line with no raw control byte, and leave no temporary
// file. Under the sanitizers a memory error fails the run too. The lists come from a fixed
// seed, and the test stops early when its time is up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Cases = 3000;
constexpr int Workers = 6;
constexpr auto TimeBudget = std::chrono::seconds(120);
constexpr int SanitizerExit = 99;
constexpr auto RunLimit = std::chrono::seconds(30);

class Grammar {
 public:
  explicit Grammar(uint32_t seed) : random_(seed) {}

  std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    if (Chance(85)) arguments.push_back("--headless");
    const int count = Below(7);
    for (int i = 0; i < count; ++i) AddOption(arguments);
    if (Chance(10)) arguments.push_back(Chance(50) ? "--" : Pick(Junk()));
    if (Chance(10)) arguments.push_back(Bytes());
    return arguments;
  }

 private:
  struct Option {
    const char* name;
    enum Kind {
      None,
      Number,
      When,
      KeyWhen,
      Retrace,
      Folder,
      File,
      Recording,
      KeyFile,
      Size,
      Word
    } kind;
  };

  static const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"headless", Option::None},
        {"fullscreen", Option::None},
        {"help", Option::None},
        {"version", Option::None},
        {"scale", Option::Number},
        {"record-every", Option::Number},
        {"stop", Option::When},
        {"press", Option::KeyWhen},
        {"release", Option::KeyWhen},
        {"tap", Option::KeyWhen},
        {"screenshot", Option::Retrace},
        {"capture", Option::Folder},
        {"report", Option::File},
        {"record", Option::Recording},
        {"bogus", Option::None},
        {"unknown-value", Option::Number},
        {"keys", Option::KeyFile},
        {"save-keys", Option::File},
        {"screenshot-dir", Option::Folder},
        {"record-size", Option::Size},
        {"scaling", Option::Word},
        {"aspect", Option::Word},
        {"crt", Option::None},
    };
    return options;
  }

  static const std::vector<std::string>& Junk() {
    static const std::vector<std::string> junk = {
        "", "-", "-h", "-x", "-hh", "operand", " ", "--=", "---headless", "--s", "--re", "--h"};
    return junk;
  }

  bool Chance(int percent) { return Below(100) < percent; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::string Pick(const std::vector<std::string>& from) {
    return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }

  // Any bytes but NUL, which no argument can hold.
  std::string Bytes() {
    std::string text;
    const int length = Below(9);
    for (int i = 0; i < length; ++i) text += static_cast<char>(1 + Below(255));
    return text;
  }

  std::string Number() {
    static const std::vector<std::string> numbers = {"1",
                                                     "2",
                                                     "3",
                                                     "16",
                                                     "17",
                                                     "70",
                                                     "71",
                                                     "0",
                                                     "00",
                                                     "007",
                                                     " 3",
                                                     "3 ",
                                                     "+5",
                                                     "-1",
                                                     "",
                                                     "1e3",
                                                     "0x10",
                                                     "99999999999999999999",
                                                     "18446744073709551616",
                                                     "4294967297",
                                                     "2.5"};
    return Chance(10) ? Bytes() : Pick(numbers);
  }

  std::string When() {
    static const std::vector<std::string> moments = {"r1",
                                                     "r5",
                                                     "r150",
                                                     "r0",
                                                     "r",
                                                     "r 5",
                                                     "r+5",
                                                     "r-5",
                                                     "5ms",
                                                     "0ms",
                                                     "ms",
                                                     "-5ms",
                                                     " 5ms",
                                                     "5 ms",
                                                     "5MS",
                                                     "5s",
                                                     "R5",
                                                     "r1000000000",
                                                     "r1000000001",
                                                     "1000000000ms",
                                                     "18446744073709551616ms",
                                                     "r18446744073709551617",
                                                     "r٣"};
    return Chance(10) ? Bytes() : Pick(moments);
  }

  std::string KeyWhen() {
    static const std::vector<std::string> keys = {"esc",         "space",  "a",   "f12", "kpenter",
                                                  "pagedown",    "escape", "ESC", "",    "nokey",
                                                  "\x1b[31mred", "a\nb",   "@",   "esc@"};
    std::string key = Chance(10) ? Bytes() : Pick(keys);
    if (Chance(5)) return key;  // no @
    return key + "@" + When();
  }

  std::string Path(Option::Kind kind) {
    static const std::vector<std::string> common = {
        "out",       "cap",    "cap/000001.png",   "cap/sub/x.gif", "run.json",        "run.gif",
        "-",         "",       "missing/deeper/x", "./run.json",    "cap/../run.json", "a\x1b[2Jb",
        "/dev/null", "/proc/x"};
    static const std::vector<std::string> recordings = {"run.gif",     "RUN.GIF", "run.mp4",
                                                        "run.webm",    "run.txt", "run",
                                                        "cap/run.gif", ".gif",    "run.json"};
    if (kind == Option::Recording && Chance(60)) return Pick(recordings);
    // Random bytes stay a name inside the run's own folder.
    return Chance(5) ? "f" + Bytes() : Pick(common);
  }

  std::string Value(Option::Kind kind) {
    static const std::vector<std::string> keyFiles = {
        "keys.txt",          "bad-keys.txt", "/dev/zero",   "/dev/null",
        "/proc/self/status", "cap",          "missing.txt", ""};
    static const std::vector<std::string> sizes = {
        "640x480",  "16x16",    "15x16",     "7680x7680", "7681x10", "x", "640x",  "x480",
        "640 x480", "+640x480", "640x480x3", "640X480",   "0x0",     "",  "-1x-1", "1e3x1e3"};
    static const std::vector<std::string> words = {"sharp", "integer", "nearest", "linear",
                                                   "4:3",   "1:1",     "16:9",    "",
                                                   "SHARP", " sharp",  "sharp\n", "4:3 "};
    switch (kind) {
      case Option::KeyFile:
        return Pick(keyFiles);
      case Option::Size:
        return Chance(10) ? Bytes() : Pick(sizes);
      case Option::Word:
        return Chance(10) ? Bytes() : Pick(words);
      case Option::Number:
        return Number();
      case Option::When:
        return When();
      case Option::KeyWhen:
        return KeyWhen();
      case Option::Retrace:
        return Chance(70) ? "r" + Number() : When();
      case Option::Folder:
      case Option::File:
      case Option::Recording:
        return Path(kind);
      case Option::None:
        break;
    }
    return Bytes();
  }

  void AddOption(std::vector<std::string>& arguments) {
    const Option& option =
        Options()[static_cast<size_t>(Below(static_cast<int>(Options().size())))];
    std::string name = option.name;
    // Often whole, sometimes abbreviated (maybe ambiguously), sometimes misspelt.
    if (Chance(20))
      name = name.substr(0, 1 + static_cast<size_t>(Below(static_cast<int>(name.size()))));
    if (Chance(3)) name[static_cast<size_t>(Below(static_cast<int>(name.size())))] = 'x';
    std::string argument = (Chance(97) ? "--" : "-") + name;
    const bool takesValue = option.kind != Option::None;
    if (takesValue && Chance(90)) {
      if (Chance(30)) {
        arguments.push_back(argument + "=" + Value(option.kind));
      } else {
        arguments.push_back(argument);
        arguments.push_back(Value(option.kind));
      }
    } else {
      arguments.push_back(Chance(5) ? argument + "=" + Bytes() : argument);
    }
  }

  std::mt19937 random_;
};

std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += " '";
    for (const unsigned char c : argument) {
      if (c < 0x20 || c >= 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        shown += escaped;
      } else {
        shown += static_cast<char>(c);
      }
    }
    shown += "'";
  }
  return shown;
}

// What was wrong with one run, or nothing.
std::string Judge(int status, const std::string& err, const fs::path& folder) {
  if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  const int code = WEXITSTATUS(status);
  if (code == SanitizerExit) return "the sanitizers found an error:\n" + err;
  if (code != 0 && code != 1 && code != 2) return "exit code " + std::to_string(code);
  for (const unsigned char c : err) {
    if ((c < 0x20 && c != '\n') || c == 0x7f) return "a raw control byte on stderr: " + err;
  }
  std::istringstream lines(err);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("standin: ", 0) != 0) return "a line not of ours: " + line;
    const bool saved = line.rfind("standin: saved ", 0) == 0;
    const bool ignoredSetting = line.size() > 10 && line.substr(line.size() - 10) == " (ignored)";
    if (ignoredSetting) continue;  // a line of the settings file, named and passed over
    if (code == 0 && !saved) return "said on success: " + line;
    ++count;
  }
  if (code != 0 && count != 1) return "not one line: " + err;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".part") return "left " + entry.path().string();
  }
  return "";
}

TEST(CommandLineFuzz, EveryArgumentListEndsWithOneClearLineAndNoLeftover) {
  const test_support::TempFolder root("command-line-fuzz");
  const fs::path emptyPath = root / "no-programs";  // no ffmpeg on the PATH: no video starts
  fs::create_directory(emptyPath);
  const std::string pathVariable = "PATH=" + emptyPath.string();
  // A settings file with good and bad lines, which every run reads.
  fs::create_directories(root / "config" / "bbs-intros");
  std::ofstream(root / "config" / "bbs-intros" / "settings")
      << "scale = 3\ncrt\nbogus = 1\nscaling = \x1b[31mx\naspect=1:1\nrecord-size = 16x16x\n";
  const std::string configVariable = "XDG_CONFIG_HOME=" + (root / "config").string();
  const std::string sanitizers = "ASAN_OPTIONS=exitcode=" + std::to_string(SanitizerExit);
  const std::string undefined =
      "UBSAN_OPTIONS=halt_on_error=1:exitcode=" + std::to_string(SanitizerExit);
  char* environment[] = {
      const_cast<char*>(pathVariable.c_str()), const_cast<char*>(configVariable.c_str()),
      const_cast<char*>(sanitizers.c_str()), const_cast<char*>(undefined.c_str()), nullptr};

  // Every case is made up front from one seed, so a failure can be run again alone.
  Grammar grammar(20261224);
  std::vector<std::vector<std::string>> cases;
  for (int i = 0; i < Cases; ++i) cases.push_back(grammar.Arguments());

  const auto deadline = Clock::now() + TimeBudget;
  std::atomic<size_t> next{0};
  std::atomic<size_t> ran{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;
  auto work = [&](int worker) {
    const fs::path folder = root / ("worker-" + std::to_string(worker));
    const std::string errFile = (root / ("worker-" + std::to_string(worker) + ".err")).string();
    for (size_t i = next++; i < cases.size() && Clock::now() < deadline; i = next++) {
      fs::remove_all(folder);
      fs::create_directory(folder);
      std::ofstream(folder / "keys.txt") << "# a key file\n--tap esc@r5\npress space@10ms\n";
      std::ofstream(folder / "bad-keys.txt") << "tap esc@r5\n\x1b[31mjunk\n--tap esc@r 5\n";
      std::vector<char*> argv = {const_cast<char*>(STANDIN_PATH)};
      for (std::string& argument : cases[i]) argv.push_back(argument.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      pid_t pid = 0;
      const int spawned =
          posix_spawn(&pid, STANDIN_PATH, &actions, nullptr, argv.data(), environment);
      posix_spawn_file_actions_destroy(&actions);
      std::string verdict = spawned != 0 ? "cannot start the stand-in" : "";
      if (spawned == 0) {
        // A run that does not end by itself is a failure too, and is ended.
        int status = 0;
        const auto limit = Clock::now() + RunLimit;
        bool ended = false;
        while (!ended) {
          ended = waitpid(pid, &status, WNOHANG) == pid;
          if (!ended && Clock::now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            verdict = "did not end within " + std::to_string(RunLimit.count()) + " s";
            break;
          }
          if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::ifstream in(errFile, std::ios::binary);
        std::ostringstream err;
        err << in.rdbuf();
        if (verdict.empty()) verdict = Judge(status, err.str(), folder);
      }
      ++ran;
      if (!verdict.empty()) {
        const std::lock_guard<std::mutex> lock(failuresLock);
        failures.push_back("standin" + Shown(cases[i]) + ": " + verdict);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < Workers; ++w) workers.emplace_back(work, w);
  for (std::thread& worker : workers) worker.join();

  for (size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << ran << " lists failed";
  // A slow machine may run out of time; it still tries a good many.
  EXPECT_GE(ran.load(), static_cast<size_t>(Cases) / 4);
  std::cout << "ran " << ran << " argument lists\n";
}

}  // namespace

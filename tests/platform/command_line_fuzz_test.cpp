// A grammar fuzzer for the command line and the files a run reads before it starts: thousands
// of argument lists made of the options' names (whole, abbreviated, misspelt), values good
// and bad (blanks, signs, huge numbers, control bytes, outputs that clash), "--" and stray
// operands, each with a settings file and a key file of its own (good and wrong lines, any
// line ends, a byte-order mark, tokens of megabytes, or no regular file at all), run by the
// stand-in program and by vector in a folder of their own. Whatever the input, the run must
// end by itself with 0, 1 or 2, say what was wrong in one short line with no raw control
// byte (a settings file's wrong lines are named by the first few, then counted), and leave
// no temporary file. Under the sanitizers a memory error fails the run too.
//
// The options, their values' names and the key names are read from each program's --help,
// which prints the one table of options: a new option is fuzzed without a word here, its
// values made from its value's name (N, WHEN, KEY@WHEN, FILE, DIR, ...) and the words of
// its description. The cases come from a fixed seed, and the test stops early when its time
// is up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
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

#include "run_command.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Cases = 3000;
constexpr int Workers = 6;
constexpr auto TimeBudget = std::chrono::seconds(120);
constexpr int SanitizerExit = 99;
constexpr auto RunLimit = std::chrono::seconds(30);
constexpr size_t MaxLineBytes = 4096;   // an error line names a few arguments, cut when long
constexpr size_t MaxSettingsLines = 7;  // a refusal, five wrong lines and the count of the rest

// One row of a program's option table, as its --help shows it.
struct OptionRow {
  std::string name;                // without "--"
  std::string argument;            // the value's name; empty: takes none
  std::vector<std::string> words;  // of its description, for values of a kind unknown here
};

// A program to fuzz, and what bounds its runs: vector without Escape plays for ever, and
// with --unpaced its machine time moves only 25 ticks a frame, so its runs are ended by a
// --stop in milliseconds given first (a later --stop is then refused as given twice).
struct Program {
  std::string path;
  std::string stop;  // empty: the program ends by itself
  std::vector<OptionRow> options;
  std::vector<std::string> keys;  // the key names of --press, --release and --tap
};

std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    while (!word.empty() && std::string(",;()").find(word.back()) != std::string::npos)
      word.pop_back();
    while (!word.empty() && word.front() == '(') word.erase(0, 1);
    if (!word.empty() && word.size() <= 12) words.push_back(word);
  }
  return words;
}

// The options and key names in `path --help`.
Program ReadProgram(const std::string& path, const std::string& stop) {
  Program program{path, stop, {}, {}};
  std::istringstream help(test_support::RunCommand(path + " --help").out);
  enum class Part { Before, Options, Keys, After } part = Part::Before;
  for (std::string line; std::getline(help, line);) {
    if (line == "Options:") {
      part = Part::Options;
    } else if (line.rfind("Keys for --press", 0) == 0) {
      part = Part::Keys;
    } else if (line.empty()) {
      part = part == Part::Before ? Part::Before : Part::After;
    } else if (part == Part::Options) {
      std::string item = line.substr(line.find_first_not_of(' '));
      if (item.rfind("-h, ", 0) == 0) item.erase(0, 4);
      if (item.rfind("--", 0) == 0) {
        const size_t end = std::min(item.find("  "), item.size());
        std::istringstream term(item.substr(2, end - 2));
        OptionRow row;
        term >> row.name >> row.argument;
        program.options.push_back(row);
        item = item.substr(end);
      }
      if (!program.options.empty()) {
        for (const std::string& word : WordsOf(item)) program.options.back().words.push_back(word);
      }
    } else if (part == Part::Keys) {
      for (const std::string& key : WordsOf(line)) program.keys.push_back(key);
    }
  }
  return program;
}

enum class SettingsKind { None, Text, Fifo, Device, Folder, Large };

struct Case {
  size_t program = 0;
  std::vector<std::string> arguments;
  SettingsKind settings = SettingsKind::None;
  std::string settingsText;
  std::string keyFile;  // gen-keys.txt
};

class Grammar {
 public:
  Grammar(uint32_t seed, const std::vector<Program>& programs)
      : random_(seed), programs_(programs) {}

  Case Next() {
    Case c;
    c.program =
        Chance(75) ? 0 : 1 + static_cast<size_t>(Below(static_cast<int>(programs_.size() - 1)));
    program_ = &programs_[c.program];
    if (!program_->stop.empty()) c.arguments = {"--stop", program_->stop};
    if (Chance(85)) c.arguments.push_back("--headless");
    const int count = Below(7);
    for (int i = 0; i < count; ++i) AddOption(c.arguments);
    if (Chance(10)) c.arguments.push_back(Chance(50) ? "--" : Pick(Junk()));
    if (Chance(10)) c.arguments.push_back(Bytes());
    const int kind = Below(100);
    c.settings = kind < 10   ? SettingsKind::None
                 : kind < 90 ? SettingsKind::Text
                 : kind < 93 ? SettingsKind::Fifo
                 : kind < 95 ? SettingsKind::Device
                 : kind < 97 ? SettingsKind::Folder
                             : SettingsKind::Large;
    if (c.settings == SettingsKind::Text) c.settingsText = SettingsFile();
    c.keyFile = KeyFile();
    return c;
  }

 private:
  static const std::vector<std::string>& Junk() {
    static const std::vector<std::string> junk = {
        "", "-", "-h", "-x", "-hh", "operand", " ", "--=", "---headless", "--s", "--re", "--h"};
    return junk;
  }

  bool Chance(int percent) { return Below(100) < percent; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::string Pick(const std::vector<std::string>& from) {
    return from.empty() ? Bytes() : from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }
  const OptionRow& AnyOption() {
    return program_
        ->options[static_cast<size_t>(Below(static_cast<int>(program_->options.size())))];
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
                                                     "2.5",
                                                     "641"};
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

  std::string KeyName() {
    static const std::vector<std::string> wrong = {"escape",      "ESC",  "",  "nokey",
                                                   "\x1b[31mred", "a\nb", "@", "esc@"};
    if (Chance(10)) return Bytes();
    return Chance(80) ? Pick(program_->keys) : Pick(wrong);
  }

  std::string KeyWhen() {
    std::string key = KeyName();
    if (Chance(5)) return key;  // no @
    return key + "@" + When();
  }

  std::string Size() {
    static const std::vector<std::string> sizes = {
        "640x480", "16x16",    "15x16",    "7680x7680", "7681x10", "x",   "640x",
        "x480",    "640 x480", "+640x480", "640x480x3", "640X480", "0x0", "",
        "-1x-1",   "1e3x1e3",  "641x480",  "640x17",    "17x17"};
    return Chance(10) ? Number() + "x" + Number() : Pick(sizes);
  }

  // Names inside the run's own folder (random bytes too), and some outside it.
  std::string Path(const OptionRow& row) {
    static const std::vector<std::string> common = {"out",
                                                    "cap",
                                                    "cap/000001.png",
                                                    "cap/sub/x.gif",
                                                    "run.json",
                                                    "-",
                                                    "",
                                                    "missing/deeper/x",
                                                    "./run.json",
                                                    "cap/../run.json",
                                                    "a\x1b[2Jb",
                                                    "/dev/null",
                                                    "/proc/x",
                                                    "keys.txt",
                                                    "gen-keys.txt",
                                                    "bad-keys.txt",
                                                    "/dev/zero",
                                                    "/proc/self/status",
                                                    "missing.txt",
                                                    "cap/"};
    std::vector<std::string> extensions;
    for (const std::string& word : row.words) {
      if (word.size() > 1 && word[0] == '.') extensions.push_back(word);
    }
    if (!extensions.empty() && Chance(60)) {
      static const std::vector<std::string> stems = {"run", "RUN", "cap/run", "", "keys"};
      std::string extension = Pick(extensions);
      if (Chance(10)) extension = "." + std::string(1, 'A' + Below(26)) + extension.substr(1);
      return Pick(stems) + extension;
    }
    return Chance(5) ? "f" + Bytes() : Pick(common);
  }

  // A value for `row`, by its value's name; a name unknown here takes the words of its
  // description (where the choices are), numbers and bytes.
  std::string Value(const OptionRow& row) {
    const std::string& kind = row.argument;
    if (Chance(5)) return Pick(row.words);
    if (kind == "KEY@WHEN") return KeyWhen();
    if (kind == "WHEN") return When();
    if (kind == "rN") return Chance(70) ? "r" + Number() : When();
    if (kind == "N") return Number();
    if (kind == "WxH") return Size();
    if (kind == "FILE" || kind == "DIR") return Path(row);
    if (Chance(10)) return Bytes();
    if (Chance(10)) return Number();
    std::string word = Pick(row.words);
    if (Chance(10)) word = Chance(50) ? " " + word : word + "\n";
    return word;
  }

  void AddOption(std::vector<std::string>& arguments) {
    const OptionRow& row = Chance(3) ? OptionRow{"bogus", Chance(50) ? "N" : "", {}} : AnyOption();
    std::string name = row.name;
    // Often whole, sometimes abbreviated (maybe ambiguously), sometimes misspelt.
    if (Chance(20))
      name = name.substr(0, 1 + static_cast<size_t>(Below(static_cast<int>(name.size()))));
    if (Chance(3)) name[static_cast<size_t>(Below(static_cast<int>(name.size())))] = 'x';
    std::string argument = (Chance(97) ? "--" : "-") + name;
    if (!row.argument.empty() && Chance(90)) {
      if (Chance(30)) {
        arguments.push_back(argument + "=" + Value(row));
      } else {
        arguments.push_back(argument);
        arguments.push_back(Value(row));
      }
    } else {
      arguments.push_back(Chance(5) ? argument + "=" + Bytes() : argument);
    }
  }

  // Lines joined by one kind of line end (or a mixture), with a byte-order mark at times.
  std::string Joined(const std::vector<std::string>& lines) {
    static const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
    const int style = Below(4);
    std::string text = Chance(15) ? "\xef\xbb\xbf" : "";
    for (size_t i = 0; i < lines.size(); ++i) {
      text += lines[i];
      if (i + 1 < lines.size() || Chance(70))
        text += ends[static_cast<size_t>(style < 3 ? style : Below(3))];
    }
    return text;
  }

  std::string SettingsFile() {
    std::vector<std::string> lines;
    const int count = Chance(5) ? 2000 : Below(8);
    for (int i = 0; i < count; ++i) {
      if (Chance(10)) {
        lines.push_back(Chance(50) ? "# " + Bytes() : Bytes());
        continue;
      }
      const OptionRow& row = AnyOption();
      std::string line = row.name;
      const std::string value =
          row.argument.empty() ? Pick({"", "yes", "no", "on", "off", "maybe", "true"}) : Value(row);
      if (!value.empty() || Chance(20)) line += Pick({" = ", "=", "  =\t", " "}) + value;
      if (Chance(10)) line += " # a comment";
      lines.push_back(line);
    }
    return Joined(lines);
  }

  std::string KeyFile() {
    std::vector<std::string> actions;
    for (const OptionRow& row : program_->options) {
      if (row.argument == "KEY@WHEN") actions.push_back(row.name);
    }
    std::vector<std::string> lines;
    const int count = Below(6);
    for (int i = 0; i < count; ++i) {
      if (Chance(10)) {
        lines.push_back(Pick({"", "# a comment", "   ", Bytes()}));
        continue;
      }
      std::string line = (Chance(50) ? "--" : "") + (Chance(5) ? Bytes() : Pick(actions));
      line += Pick({" ", "=", "\t", "  "});
      line +=
          Chance(3) ? std::string(static_cast<size_t>(1 + Below(300'000)), 'k') + "@r5" : KeyWhen();
      lines.push_back(line);
    }
    return Joined(lines);
  }

  std::mt19937 random_;
  const std::vector<Program>& programs_;
  const Program* program_ = nullptr;
};

std::string Shown(const std::string& text) {
  std::string shown;
  for (const unsigned char c : text.substr(0, 200)) {
    if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return text.size() > 200 ? shown + "... (" + std::to_string(text.size()) + " bytes)" : shown;
}

std::string Shown(const Case& c, const Program& program) {
  std::string shown = fs::path(program.path).filename().string();
  for (const std::string& argument : c.arguments) shown += " '" + Shown(argument) + "'";
  shown += "\n  settings: " + std::to_string(static_cast<int>(c.settings)) + " '" +
           Shown(c.settingsText) + "'\n  gen-keys.txt: '" + Shown(c.keyFile) + "'";
  return shown;
}

// What was wrong with one run, or nothing.
std::string Judge(int status, const std::string& err, const fs::path& folder,
                  const std::string& name) {
  if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  const int code = WEXITSTATUS(status);
  if (code == SanitizerExit) return "the sanitizers found an error:\n" + err;
  if (code != 0 && code != 1 && code != 2) return "exit code " + std::to_string(code);
  for (const unsigned char c : err) {
    if ((c < 0x20 && c != '\n') || c == 0x7f) return "a raw control byte on stderr: " + Shown(err);
  }
  std::istringstream lines(err);
  size_t count = 0;
  size_t settings = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > MaxLineBytes) return "a line of " + std::to_string(line.size()) + " bytes";
    if (line.rfind(name + ": ", 0) != 0) return "a line not of ours: " + Shown(line);
    const bool saved = line.rfind(name + ": saved ", 0) == 0;
    const bool ignoredSetting = line.size() > 10 && line.substr(line.size() - 10) == " (ignored)";
    if (ignoredSetting) {  // a line of the settings file, named and passed over
      if (++settings > MaxSettingsLines) return "more than a few settings lines: " + Shown(err);
      continue;
    }
    if (code == 0 && !saved) return "said on success: " + Shown(line);
    // A screenshot saved before an output failed at the end is named as on success.
    if (saved) continue;
    ++count;
  }
  if (code != 0 && count != 1) return "not one line: " + Shown(err);
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".part") return "left " + entry.path().string();
  }
  return "";
}

// The settings file of one case, where the runs of one worker look for it.
void MakeSettings(const Case& c, const fs::path& file) {
  std::error_code ignored;
  fs::remove_all(file, ignored);
  switch (c.settings) {
    case SettingsKind::None:
      break;
    case SettingsKind::Text:
      std::ofstream(file, std::ios::binary) << c.settingsText;
      break;
    case SettingsKind::Fifo:
      mkfifo(file.c_str(), 0600);
      break;
    case SettingsKind::Device:
      fs::create_symlink("/dev/zero", file, ignored);
      break;
    case SettingsKind::Folder:
      fs::create_directory(file, ignored);
      break;
    case SettingsKind::Large:
      std::ofstream(file, std::ios::binary) << "crt\n" << std::string(200'000, '#') << "\n";
      break;
  }
}

TEST(CommandLineFuzz, EveryInputEndsWithOneClearLineAndNoLeftover) {
  const test_support::TempFolder root("command-line-fuzz");
  const fs::path emptyPath = root / "no-programs";  // no ffmpeg on the PATH: no video starts
  fs::create_directory(emptyPath);
  const std::string pathVariable = "PATH=" + emptyPath.string();
  const std::string sanitizers = "ASAN_OPTIONS=exitcode=" + std::to_string(SanitizerExit);
  const std::string undefined =
      "UBSAN_OPTIONS=halt_on_error=1:exitcode=" + std::to_string(SanitizerExit);

  const std::vector<Program> programs = {ReadProgram(STANDIN_PATH, ""),
                                         ReadProgram(VECTOR_PATH, "1990ms")};
  for (const Program& program : programs) {
    // The table as --help shows it: every kind of option is there to be fuzzed.
    size_t keyOptions = 0;
    for (const OptionRow& row : program.options) keyOptions += row.argument == "KEY@WHEN";
    EXPECT_GE(program.options.size(), 20u) << program.path;
    EXPECT_EQ(keyOptions, 3u) << program.path;
    EXPECT_GT(program.keys.size(), 50u) << program.path;
  }
  bool unpaced = false;
  for (const OptionRow& row : programs[1].options) unpaced |= row.name == "unpaced";
  EXPECT_TRUE(unpaced);

  // Every case is made up front from one seed, so a failure can be run again alone.
  Grammar grammar(20261224, programs);
  std::vector<Case> cases;
  for (int i = 0; i < Cases; ++i) cases.push_back(grammar.Next());

  const auto deadline = Clock::now() + TimeBudget;
  std::atomic<size_t> next{0};
  std::atomic<size_t> ran{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;
  auto work = [&](int worker) {
    const std::string me = "worker-" + std::to_string(worker);
    const fs::path folder = root / me;
    const fs::path config = root / (me + "-config");
    fs::create_directories(config / "bbs-intros");
    const std::string configVariable = "XDG_CONFIG_HOME=" + config.string();
    char* environment[] = {
        const_cast<char*>(pathVariable.c_str()), const_cast<char*>(configVariable.c_str()),
        const_cast<char*>(sanitizers.c_str()), const_cast<char*>(undefined.c_str()), nullptr};
    const std::string errFile = (root / (me + ".err")).string();
    for (size_t i = next++; i < cases.size() && Clock::now() < deadline; i = next++) {
      Case& c = cases[i];
      const Program& program = programs[c.program];
      fs::remove_all(folder);
      fs::create_directory(folder);
      std::ofstream(folder / "keys.txt") << "# a key file\n--tap esc@r5\npress space@10ms\n";
      std::ofstream(folder / "bad-keys.txt") << "tap esc@r5\n\x1b[31mjunk\n--tap esc@r 5\n";
      std::ofstream(folder / "gen-keys.txt", std::ios::binary) << c.keyFile;
      MakeSettings(c, config / "bbs-intros" / "settings");
      std::vector<char*> argv = {const_cast<char*>(program.path.c_str())};
      for (std::string& argument : c.arguments) argv.push_back(argument.data());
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
          posix_spawn(&pid, program.path.c_str(), &actions, nullptr, argv.data(), environment);
      posix_spawn_file_actions_destroy(&actions);
      std::string verdict = spawned != 0 ? "cannot start the program" : "";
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
        if (verdict.empty())
          verdict = Judge(status, err.str(), folder, fs::path(program.path).filename().string());
      }
      ++ran;
      if (!verdict.empty()) {
        const std::lock_guard<std::mutex> lock(failuresLock);
        failures.push_back("case " + std::to_string(i) + ": " + Shown(c, program) + "\n  " +
                           verdict);
      }
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < Workers; ++w) workers.emplace_back(work, w);
  for (std::thread& worker : workers) worker.join();

  for (size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << ran << " cases failed";
  // A slow machine may run out of time; it still tries a good many.
  EXPECT_GE(ran.load(), static_cast<size_t>(Cases) / 4);
  std::cout << "ran " << ran << " cases\n";
}

}  // namespace

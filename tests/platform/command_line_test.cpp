// The programs' shared command line, tried on the stand-in program's executable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/headless_run.h"
#include "platform/core/quoted.h"
#include "platform/png/png_codec.h"
#include "run_command.h"
#include "temp_folder.h"

namespace {

using pc::Quoted;

using Outcome = test_support::CommandOutcome;

Outcome RunStandin(const std::string& arguments) {
  return test_support::RunCommand(std::string(STANDIN_PATH) + " " + arguments);
}

// The picture's indices and palette; nothing read (not indexed, no size) when it cannot be.
png_codec::Decoded ReadPng(const std::string& path) {
  std::string error;
  std::optional<png_codec::Decoded> read =
      png_codec::ReadFile(path, png_codec::ReadAs::Indexed, error);
  return read ? std::move(*read) : png_codec::Decoded{};
}

TEST(CommandLine, AWrongOptionOrValueIsNamedOnOneLineWithExitCode2) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  for (const Case c : {
           Case{"--bogus", "unrecognized option '--bogus'"},
           Case{"--headless --tap", "'--tap' requires an argument"},
           Case{"--h", "'--h' is ambiguous"},
           Case{"--headless=yes", "'--headless' doesn't allow an argument"},
           Case{"-x", "invalid option -- 'x'"},
           Case{"--headless stray", "no operand, not 'stray'"},
           Case{"--headless -- --tap", "no operand, not '--tap'"},
           Case{"--headless --tap nokey@r5", "standin: --tap: unknown key 'nokey'"},
           Case{"--headless --tap esc@r0", "'r0'"},
           Case{"--headless --press esc@12", "'12'"},
           Case{"--headless --release esc@5.0001s", "'5.0001s'"},
           // Numbers are digits only: no blank, no sign, nothing empty.
           Case{"--headless --tap 'esc@r 5'", "'r 5'"},
           Case{"--headless --tap esc@-0ms", "'-0ms'"},
           Case{"--headless --tap esc@r+5", "'r+5'"},
           Case{"--headless --stop ' 5ms'", "' 5ms'"},
           Case{"--headless --stop ''", "--stop"},
           Case{"--scale ' 3'", "' 3'"},
           Case{"--scale 0", "--scale"},
           Case{"--scale big", "'big'"},
           Case{"--headless --record x.gif --record-every +5", "'+5'"},
           Case{"--headless --screenshot r-1", "'r-1'"},
           Case{"--headless --capture ''", "--capture"},
           Case{"--headless --report ''", "--report"},
           // Control bytes in an argument are shown escaped, on the one line.
           Case{"--headless --tap $'\\e[31mred\\n@r5'", "'\\e[31mred\\n'"},
           Case{"$'--bo\\ngus\\e[2J'", "unrecognized option '--bo\\ngus\\e[2J'"},
           // Options that would do nothing, and values given twice.
           Case{"--headless --scale 2", "--scale would do nothing"},
           Case{"--headless --fullscreen", "--fullscreen would do nothing"},
           Case{"--headless --record-every 2", "--record-every would do nothing"},
           Case{"--headless --report a.json --report b.json", "--report is given more than once"},
           // The viewer's options.
           Case{"--scaling big", "takes sharp, integer, nearest, linear, not 'big'"},
           Case{"--aspect 16:9", "'16:9'"},
           Case{"--headless --crt", "--crt would do nothing"},
           Case{"--headless --scaling integer", "--scaling would do nothing"},
           Case{"--headless --record x.gif --record-size 10x10", "'10x10'"},
           Case{"--headless --record x.gif --record-size 640", "'640'"},
           Case{"--headless --record-size 640x480", "--record-size would do nothing"},
           // H.264 in 4:2:0 takes even sides only: refused before ffmpeg says it its own way.
           Case{"--headless --record x.mp4 --record-size 641x480",
                "--record-size takes an even width and height for an .mp4, not '641x480'"},
           Case{"--headless --record-size 640x17 --record X.MP4", "'640x17'"},
           Case{"--headless --keys /nonexistent/keys", "cannot read the key file"},
           Case{"--headless --save-keys ''", "--save-keys"},
           // A moment to open the window at: up to ten minutes in, and only with a window.
           Case{"--headless --at r5", "--at would do nothing: there is no window"},
           Case{"--at r42052", "--at takes WHEN up to 10 minutes"},
           Case{"--at 600.001s", "'600.001s'"},
           Case{"--at r0", "'r0'"},
           Case{"--at r5 --at r6", "--at is given more than once"},
           Case{"--at r600 --stop 8s", "--at would do nothing: --stop ends the run before it"},
       }) {
    const Outcome outcome = test_support::RunCommand("bash -c \"" + std::string(STANDIN_PATH) +
                                                     " " + c.arguments + "\"");
    EXPECT_EQ(outcome.exitCode, 2) << c.arguments;
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << c.arguments << ": " << outcome.err;
    EXPECT_EQ(outcome.err.rfind("standin: ", 0), 0u) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos) << outcome.err;
  }
}

TEST(CommandLine, ValuesAfterAnEqualsSignAndAbbreviatedOptionsAreTaken) {
  for (const char* arguments : {"--headless --tap=esc@r5 --report=-", "--head --ta esc@r5 --rep -",
                                "--headless --tap esc@r5 --report - --"}) {
    const Outcome outcome = RunStandin(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << arguments << ": " << outcome.err;
    // The report goes to standard output in place of the closing text.
    EXPECT_EQ(outcome.out.rfind("{\n  \"exit_code\": 0,", 0), 0u) << arguments << outcome.out;
    EXPECT_NE(outcome.out.find("\"retraces\": 5,"), std::string::npos) << outcome.out;
  }
}

TEST(CommandLine, StopSwitchesTheMachineOffAtThatMomentAndSaysSo) {
  for (const char* when : {"r3", "43ms", "0.043s"}) {  // the third retrace falls due at 42.8 ms
    const Outcome outcome = RunStandin(std::string("--headless --report - --stop ") + when);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\"end\": \"stopped\""), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\"retraces\": 3,"), std::string::npos) << outcome.out;
  }
}

TEST(CommandLine, AnUnwritableCaptureFolderOrReportFailsBeforeTheRun) {
  for (const char* arguments :
       {"--headless --capture /proc/no-such-folder", "--headless --report /proc/no/report.json"}) {
    const Outcome outcome = RunStandin(arguments);
    EXPECT_EQ(outcome.exitCode, 1) << arguments;
    EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");  // nothing ran
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (const char* asked : {"--help", "-h", "--hel"}) {
    const Outcome help = RunStandin(asked);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"--capture DIR", "pagedown", "  -h, --help", "Exit status:"})
      EXPECT_NE(help.out.find(part), std::string::npos) << part;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
  const Outcome version = RunStandin("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("standin (bbs-intros) ", 0), 0u);
  for (const char* part : {"Copyright (C) ", "License MIT", "NO WARRANTY"})
    EXPECT_NE(version.out.find(part), std::string::npos) << part;
}

TEST(CommandLine, HeadlessRunWithKeysCaptureAndReport) {
  const test_support::TempFolder folder("standin-run");
  const auto dir = folder / "capture";
  const std::string report = (folder / "report.json").string();
  const Outcome outcome = RunStandin("--headless --tap esc@r5 --tap a@r40 --capture " +
                                     dir.string() + " --report " + report);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Stand-in done\nC:\\>\n");  // the text left on the screen

  // Escape at retrace 5 ends the wait loop and, with no handler hooked, waits in the BIOS
  // queue; 'a' would come after the exit. The capture holds one picture per retrace plus the
  // one at exit.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files += entry.path().extension() == ".png";
  EXPECT_EQ(files, 6u);
  // Graphics as 320x200 indexed pictures whose palette is the DAC widened to 8 bits; the
  // text screen left at exit as 720x400.
  const png_codec::Decoded graphics = ReadPng((dir / "000002.png").string());
  ASSERT_TRUE(graphics.indexed);
  EXPECT_EQ(graphics.width, 320);
  EXPECT_EQ(graphics.height, 200);
  EXPECT_EQ(graphics.pixels[40], 1);  // the pattern's second square
  ASSERT_EQ(graphics.palette.size(), 256u);
  EXPECT_EQ(graphics.palette[1], (png_codec::Colour8{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{graphics.palette[7].red, graphics.palette[7].green}),
            (std::vector<int>{170, 170}));  // 42 widens to 170
  const png_codec::Decoded textPicture = ReadPng((dir / "000006.png").string());
  EXPECT_EQ(textPicture.width, 720);
  EXPECT_EQ(textPicture.height, 400);

  std::ifstream in(report);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  for (const char* field :
       {"\"exit_code\": 0", "\"retraces\": 5", "\"mode\": 3", "\"keys_waiting\": [[1, 27]]",
        "\"cursor\": [1, 4]", "\"Stand-in done", "\"dac\": [0, 0, 0, 0, 0, 42,"}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json.substr(0, 400);
  }
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A key file plays as the key options do; the run's events saved with --save-keys play back
// to the same report; a wrong line is named with its number.
TEST(CommandLine, KeyFilesPlayAndSavedKeysReplayToTheSameReport) {
  const test_support::TempFolder folder("standin-keys");
  std::ofstream(folder / "keys") << "# Escape, then a held key\n"
                                    "\n"
                                    "tap esc@r5   # ends the wait\n"
                                    "--press=a@100ms\n"
                                    "release a@r40\n";
  const auto path = [&](const char* name) { return (folder / name).string(); };
  const Outcome first = RunStandin("--headless --keys " + path("keys") + " --save-keys " +
                                   path("saved") + " --report " + path("first.json"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(ReadText(folder / "saved"),
            "# standin key events, one a line (play them with --keys FILE)\n"
            "--tap esc@r5\n--press a@100ms\n--release a@r40\n");
  const Outcome again =
      RunStandin("--headless --keys " + path("saved") + " --report " + path("again.json"));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadText(folder / "again.json"), ReadText(folder / "first.json"));
  EXPECT_NE(ReadText(folder / "first.json").find("\"keys_waiting\": [[1, 27]]"), std::string::npos);

  std::ofstream(folder / "wrong") << "tap esc@r5\nhold a@r7\n";
  const Outcome wrong = RunStandin("--headless --keys " + path("wrong"));
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find(path("wrong") + ":2: 'hold' is not press, release or tap"),
            std::string::npos)
      << wrong.err;
}

// The settings file gives the options' values, the command line overrides them, and a
// malformed line is named with its number and ignored.
TEST(CommandLine, SettingsFileGivesValuesTheCommandLineOverrides) {
  const test_support::TempFolder folder("standin-settings");
  std::filesystem::create_directories(folder / "config/bbs-intros");
  std::ofstream(folder / "config/bbs-intros/settings") << "# mine\n"
                                                          "screenshot-dir = shots\n"
                                                          "colour = green\n"
                                                          "scale = huge\n"
                                                          "crt = yes\n";
  const std::string run = "cd " + folder.string() +
                          " && XDG_CONFIG_HOME=" + (folder / "config").string() + " " +
                          STANDIN_PATH + " --headless --screenshot r2";
  const Outcome outcome = test_support::RunCommand(run);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string settings = (folder / "config/bbs-intros/settings").string();
  EXPECT_NE(outcome.err.find(settings + ":3: unknown setting 'colour' (ignored)"),
            std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find(settings + ":4: scale takes a whole number"), std::string::npos)
      << outcome.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "shots/standin-0001.png")) << outcome.err;

  const Outcome overridden = test_support::RunCommand(run + " --screenshot-dir elsewhere");
  ASSERT_EQ(overridden.exitCode, 0) << overridden.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "elsewhere/standin-0001.png")) << overridden.err;

  // The line that names a shot shows the folder's control bytes escaped, as every message.
  const Outcome escaped =
      test_support::RunCommand(run + " --screenshot-dir \"$(printf 'sh\\033ots')\"");
  ASSERT_EQ(escaped.exitCode, 0) << escaped.err;
  EXPECT_NE(escaped.err.find("standin: saved sh\\eots/standin-0001.png (retrace 2)\n"),
            std::string::npos)
      << Quoted(escaped.err);
}

// A key file from any editor: LF, CRLF or CR alone, a byte-order mark first. A wrong token
// of megabytes is named by its beginning and its length, on one short line.
TEST(CommandLine, KeyFilesOfAnyLineEndPlayAndALongTokenIsCut) {
  const test_support::TempFolder folder("standin-key-lines");
  const std::string file = (folder / "keys").string();
  for (const char* text :
       {"# Escape\ntap esc@r5\n", "# Escape\r\ntap esc@r5\r\n", "# Escape\rtap esc@r5\r",
        "\xef\xbb\xbftap esc@r5\n", "\xef\xbb\xbf# Escape\rtap esc@r5"}) {
    std::ofstream(file, std::ios::binary) << text;
    const Outcome outcome = RunStandin("--headless --report - --keys " + file);
    EXPECT_EQ(outcome.exitCode, 0) << Quoted(text) << outcome.err;
    EXPECT_NE(outcome.out.find("\"retraces\": 5,"), std::string::npos) << Quoted(text);
  }
  std::ofstream(file, std::ios::binary)
      << "tap esc@r5\ntap " << std::string(15 << 20, 'a') << "@r9\n";
  const Outcome wrong = RunStandin("--headless --keys " + file);
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find(file + ":2: unknown key 'aaaa"), std::string::npos)
      << wrong.err.substr(0, 200);
  EXPECT_NE(wrong.err.find("'... (15728640 bytes) (--help lists the keys)\n"), std::string::npos)
      << wrong.err.substr(0, 200);
  EXPECT_LT(wrong.err.size(), 500u);
}

// The settings file is read before the options, even for --help: a pipe, a device or a huge
// file is named and passed over, never waited for or read to its end; a file of wrong lines
// names its first few.
TEST(CommandLine, ASettingsFileThatIsNoSmallFileIsPassedOverInOneLine) {
  const test_support::TempFolder folder("standin-settings-kinds");
  const auto settings = folder / "config/bbs-intros/settings";
  std::filesystem::create_directories(settings.parent_path());
  const std::string path = settings.string();
  const std::string run =
      "XDG_CONFIG_HOME=" + (folder / "config").string() + " timeout 20 " + STANDIN_PATH + " ";
  auto remake = [&](const std::function<void()>& make) {
    std::filesystem::remove(settings);
    make();
  };
  const std::string quoted = Quoted(path);
  for (const auto& [make, said] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
            "cannot read the settings file " + quoted + ": it is not a regular file (ignored)"},
           {[&] { std::filesystem::create_symlink("/dev/zero", settings); },
            "cannot read the settings file " + quoted + ": it is not a regular file (ignored)"},
           {[&] { std::filesystem::create_directory(settings); },
            "cannot read the settings file " + quoted + ": it is a folder (ignored)"},
           {[&] { std::ofstream(settings) << "crt\n"
                                          << std::string(20 << 20, '#') << "\n"; },
            "cannot read the settings file " + quoted + ": it is larger than 64 KiB (ignored)"},
       }) {
    remake(make);
    for (const char* asked : {"--help", "--version"}) {
      const Outcome shown = test_support::RunCommand(run + asked);
      EXPECT_EQ(shown.exitCode, 0) << said;
      EXPECT_EQ(shown.err, "") << said;
    }
    const Outcome outcome = test_support::RunCommand(run + "--headless --stop r2");
    EXPECT_EQ(outcome.exitCode, 0) << said;
    EXPECT_EQ(outcome.err, "standin: " + said + "\n");
  }
  // 3,000 wrong lines: five are named, the rest counted; a byte-order mark and CR line ends
  // are a file's like any other.
  remake([&] {
    std::ofstream out(settings, std::ios::binary);
    out << "\xef\xbb\xbf# mine\rcrt = maybe\r";
    for (int i = 0; i < 3000; ++i) out << "colour = green\r";
  });
  const Outcome many = test_support::RunCommand(run + "--headless --stop r2");
  EXPECT_EQ(many.exitCode, 0);
  const std::string where = path + ":";
  EXPECT_EQ(many.err, "standin: " + where + "2: 'crt' takes yes or no, not 'maybe' (ignored)\n" +
                          "standin: " + where + "3: unknown setting 'colour' (ignored)\n" +
                          "standin: " + where + "4: unknown setting 'colour' (ignored)\n" +
                          "standin: " + where + "5: unknown setting 'colour' (ignored)\n" +
                          "standin: " + where + "6: unknown setting 'colour' (ignored)\n" +
                          "standin: " + path + ": 2996 more wrong lines (ignored)\n");
}

}  // namespace

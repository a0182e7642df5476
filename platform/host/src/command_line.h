// The options both programs take. With none, a program behaves exactly as it did on DOS; the
// options only choose the platform and what it records.
//
// Parsing is getopt_long over one table of options (command_line.cpp, with the rows the page
// shares from platform/options): --opt=value, unambiguous abbreviations, "--" and the usual
// messages come from it. An option is one row of that table: its name, its value's name, its
// help text, what it sets, and when it would do nothing (refused rather than silently
// ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/looks.h"
#include "platform/host/session.h"

namespace pc {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  int scale = 0;
  std::vector<ScriptedKey> keys;
  std::string captureDirectory;
  std::string reportFile;
  bool reportToStandardOutput = false;  // --report -
  std::string recordFile;
  int recordEvery = 1;                    // record every N-th retrace's picture
  std::vector<uint64_t> screenshots;      // retraces whose pictures are saved as screenshots
  std::optional<Moment> stop;             // --stop WHEN
  std::optional<Moment> at;               // --at WHEN: the window opens paused there
  std::vector<std::string> programFlags;  // names of the program's own flags that were given
  std::string saveKeysFile;               // --save-keys FILE
  Scaling scaling = Scaling::Sharp;       // sharp, integer, nearest, linear
  Aspect aspect = Aspect::Monitor;        // 4:3, 1:1
  bool crt = false;
  std::string screenshotDirectory;  // where screenshots go (empty: the current folder)
  int recordWidth = 0;              // --record-size WxH (0: the recorder's own size)
  int recordHeight = 0;
};

// The settings file: the user's XDG config folder (XDG_CONFIG_HOME, else ~/.config) holds
// bbs-intros/settings, lines of "name = value" (or a name alone for an option without a
// value) with the long options' names; only the window's and the outputs' looks are taken
// (scaling, aspect, crt, scale, fullscreen, screenshot-dir, record-size). Empty when there is
// no such folder.
std::string SettingsPath();

// Applies the settings in `text` (from `path`) to `out`; each malformed line is named with
// its line number in `warnings` and ignored.
void ApplySettings(const std::string& path, const std::string& text, CommandLine& out,
                   std::vector<std::string>& warnings);

enum class ParseOutcome {
  Ok,
  Wrong,  // a wrong option, operand or value; `error` says which
};

// Parses argv. On a wrong command line `error` holds the one-line message: getopt_long's
// usual ones, or ours for a wrong value, each with the argument quoted.
ParseOutcome ParseCommandLine(const ProgramDescription& program, int argc, char** argv,
                              CommandLine& out, std::string& error);

std::string HelpText(const ProgramDescription& program);
std::string VersionText(const ProgramDescription& program);

}  // namespace pc

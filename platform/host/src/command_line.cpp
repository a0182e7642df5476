/*
 * Turns a program's arguments and the text of a settings file into a CommandLine, and writes the
 * texts of --help and --version. One table of rows drives it all: each row holds an option's name,
 * its help, a function that checks and stores its value and, for some, a check that names why the
 * option would be useless in this run. Parsing reads the whole line first and only then makes the
 * checks that involve several options, so that their order on the line does not matter. The
 * settings file goes through the same rows, but a wrong line there is only a warning, where a
 * wrong argument ends the parse.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "key_file.h"
#include "platform/core/quoted.h"
#include "platform/host/window.h"
#include "platform/options/option_table.h"
#include "platform/player/key_bindings.h"
#include "record/recorder.h"
#include "text_file.h"

#ifndef INTROS_VERSION
// Must be a string literal: VersionText joins it to its neighbours by placing them side by side.
#define INTROS_VERSION "0"
#endif

namespace pc {
namespace {

// The check and the error message of --scale use this, but the row's help text spells out 16 and
// has to be changed with it.
constexpr int MaxScale = 16;
constexpr size_t HelpColumn = 22;  // where the options' descriptions begin
constexpr size_t HelpWidth = 79;   // no line of --help is wider

using HostOption = Option<CommandLine>;

// The error is a phrase without a subject, because the option's name goes in front of it:
// ApplySettings writes the name, a space and then this text. The other rows' "takes ..." errors
// follow the same pattern.
bool NotEmpty(std::string_view value, const char* what, std::string& error) {
  if (!value.empty()) return true;
  error = std::string("needs ") + what + ", not an empty name";
  return false;
}

// Returns the reason why an option is useless, or null when it has a use. ApplySettings never asks
// this, so a settings file with window options does not stop a --headless run.
const char* WithoutWindow(const CommandLine& options) {
  return options.headless ? "there is no window with --headless" : nullptr;
}

// "1280x960": both sides from 16 to 7680.
bool ParseSize(std::string_view value, int& width, int& height) {
  const size_t x = value.find('x');
  uint64_t w = 0;
  uint64_t h = 0;
  // The test for npos has to come first: npos + 1 wraps to 0, so both substr calls would give the
  // whole value and "800" would pass as 800x800.
  if (x == std::string_view::npos || !ParseWholeNumber(value.substr(0, x), 16, 7680, w) ||
      !ParseWholeNumber(value.substr(x + 1), 16, 7680, h)) {
    return false;
  }
  // Reached only when both sides are valid, so a refused size leaves width and height as they
  // were. The casts cannot overflow, as neither side is above 7680.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// ByName turns the position of the word into the value, so `names` must follow the order of the
// enum. On a wrong word `out` stays as it was and the error lists the whole table, for example
// "takes 4:3, 1:1, not ...".
template <typename Value, size_t N>
bool OneOf(std::string_view value, const char* const (&names)[N], Value& out, std::string& error) {
  if (const std::optional<Value> found = ByName<Value>(names, value)) {
    out = *found;
    return true;
  }
  std::string list;
  for (const char* name : names) {
    list += list.empty() ? "" : ", ";
    list += name;
  }
  error = "takes " + list + ", not " + Quoted(value);
  return false;
}

// The host's options. To add one, add a row here (and, if it has one, a field to CommandLine):
// getopt_long's table, --help and the checks all come from these rows.
const HostOption HostOptions[] = {
    HeadlessOption<CommandLine>(),
    KeyEventOption<CommandLine, ScriptedKey::Action::Press>(),
    KeyEventOption<CommandLine, ScriptedKey::Action::Release>(),
    KeyEventOption<CommandLine, ScriptedKey::Action::Tap>(),
    {"keys", "FILE",
     "play the key events of FILE, one a line as the key options say them "
     "(--tap esc@r700; the dashes may be left out; # begins a comment)",
     [](CommandLine& out, std::string_view value, std::string& error) {
       if (ReadKeyFile(std::string(value), out.keys, error)) return true;
       error = ": " + error;
       return false;
     },
     nullptr, true},
    {"save-keys", "FILE",
     "at the end, write every key event the run played (typed in the window or "
     "given) to FILE, for --keys: watch once, then record exactly what you watched",
     [](CommandLine& out, std::string_view value, std::string& error) {
       out.saveKeysFile = value;
       return NotEmpty(value, "a file", error);
     }},
    StopOption<CommandLine>(),
    AtOption<CommandLine>(),
    {"capture", "DIR",
     "every retrace's picture as DIR/000001.png, ...; the picture at "
     "exit is the last file",
     [](CommandLine& out, std::string_view value, std::string& error) {
       out.captureDirectory = value;
       return NotEmpty(value, "a folder", error);
     }},
    {"report", "FILE",
     "write what the run left (exit code, how it ended, retraces, text "
     "screen, DAC, keys waiting) as JSON to FILE (- for standard output, "
     "in place of the closing text)",
     [](CommandLine& out, std::string_view value, std::string& error) {
       // The name stays "-" for standard output too, so the flag set next is what tells that case
       // from a real file.
       out.reportFile = value;
       out.reportToStandardOutput = value == "-";
       return NotEmpty(value, "a file", error);
     }},
    {"record", "FILE",
     "record what the monitor shows, chosen by FILE's extension: .gif "
     "an animated GIF (640x480); .mp4, .mkv (lossless) or .webm "
     "(lossless) a video at 70.086 frames per second (640x400, a .webm "
     "960x600, shown at exactly 4:3) made by the ffmpeg program; the screen left at exit is held "
     "for 3 seconds at the end",
     [](CommandLine& out, std::string_view value, std::string& error) {
       out.recordFile = value;
       if (RecordingFormatOf(out.recordFile)) return true;
       error = "takes a .gif, .mp4, .mkv or .webm file, not " + Quoted(value);
       return false;
     }},
    {"record-every", "N", "record only every N-th retrace's picture (a smaller file)",
     [](CommandLine& out, std::string_view value, std::string& error) {
       uint64_t every = 0;
       if (!ParseWholeNumber(value, 1, MaxRetracesPerPicture, every)) {
         error = "takes a whole number from 1 to " + std::to_string(MaxRetracesPerPicture) +
                 ", not " + Quoted(value);
         return false;
       }
       out.recordEvery = static_cast<int>(every);
       return true;
     },
     [](const CommandLine& options) -> const char* {
       return options.recordFile.empty() ? "there is no --record" : nullptr;
     }},
    {"screenshot", "rN",
     "save the picture of the N-th retrace as a screenshot, as the "
     "window's PrintScreen key does (see below); after the run's end, the "
     "screen it left",
     [](CommandLine& out, std::string_view value, std::string& error) {
       Moment moment;
       // A moment that parses is not enough: retraces are counted from 1, so one whose retrace is
       // 0 is refused.
       if (!ParseMoment(value, moment) || moment.retrace == 0) {
         error = "takes rN (the N-th retrace, from r1), not " + Quoted(value);
         return false;
       }
       // Kept in the order given, neither sorted nor freed of repeats: r9 and then r3 leaves 9, 3.
       out.screenshots.push_back(moment.retrace);
       return true;
     },
     nullptr, true},
    {"screenshot-dir", "DIR",
     "save screenshots (--screenshot and the window's key) in DIR instead of the current "
     "folder",
     [](CommandLine& out, std::string_view value, std::string& error) {
       out.screenshotDirectory = value;
       return NotEmpty(value, "a folder", error);
     }},
    {"record-size", "WxH",
     "record at W x H pixels (16 to 7680 each, even for an .mp4; nearest-neighbour from the "
     "320x200 or 720x400 picture; videos are shown at 4:3) instead of the format's own size",
     [](CommandLine& out, std::string_view value, std::string& error) {
       // Only the range is checked here. Whether the sides must be even depends on the recording's
       // format, and --record may come later on the line, so RecordSizeFits decides that at the
       // end.
       if (ParseSize(value, out.recordWidth, out.recordHeight)) return true;
       error = "takes WxH (for example 1280x960), each from 16 to 7680, not " + Quoted(value);
       return false;
     },
     [](const CommandLine& options) -> const char* {
       return options.recordFile.empty() ? "there is no --record" : nullptr;
     }},
    {"scaling", "HOW",
     "how the window scales the picture: sharp (the default: whole factors, then "
     "linear), integer (whole factors only, black around), nearest or linear",
     [](CommandLine& out, std::string_view value, std::string& error) {
       return OneOf(value, ScalingNames, out.scaling, error);
     },
     WithoutWindow},
    {"aspect", "SHAPE",
     "the window's picture at 4:3 (the default, as the monitor showed it) or 1:1 (square "
     "pixels, 320x200 as 16:10)",
     [](CommandLine& out, std::string_view value, std::string& error) {
       return OneOf(value, AspectNames, out.aspect, error);
     },
     WithoutWindow},
    {"crt", nullptr, "show the window's picture with the look of a VGA monitor (F12 toggles it)",
     [](CommandLine& out, std::string_view, std::string&) { return out.crt = true; },
     WithoutWindow},
    {"fullscreen", nullptr, "start the window in full screen (Alt+Enter or F11 toggle it)",
     [](CommandLine& out, std::string_view, std::string&) { return out.fullscreen = true; },
     WithoutWindow},
    {"scale", "N", "make the window N times 320x240 (N from 1 to 16)",
     [](CommandLine& out, std::string_view value, std::string& error) {
       uint64_t scale = 0;
       if (!ParseWholeNumber(value, 1, MaxScale, scale)) {
         error = "takes a whole number from 1 to " + std::to_string(MaxScale) + ", not " +
                 Quoted(value);
         return false;
       }
       out.scale = static_cast<int>(scale);
       return true;
     },
     WithoutWindow},
};

// Stands outside HostOptions so that OptionsOf can put the program's own flags before it. Its
// letter makes PutOption show it as "-h, --help".
const HostOption HelpOption{
    "help",
    nullptr,
    "show this help and exit",
    [](CommandLine& out, std::string_view, std::string&) { return out.help = true; },
    nullptr,
    false,
    'h'};
const HostOption VersionOption{
    "version", nullptr, "show the version and licence and exit",
    [](CommandLine& out, std::string_view, std::string&) { return out.version = true; }};

// Every option of a program: the host's, the program's own flags, then --help and --version.
std::vector<HostOption> OptionsOf(const ProgramDescription& program) {
  // The order of this list is the order of --help, and ParseCommandLine uses positions in it to
  // find how often each option was given.
  std::vector<HostOption> options(std::begin(HostOptions), std::end(HostOptions));
  for (const ProgramFlag& flag : program.flags) {
    // The missing apply is what marks a program's flag: ParseCommandLine records every given
    // option without one by name. A host row without an apply would therefore be taken for a
    // program's flag.
    HostOption option;
    option.name = flag.name;
    option.help = flag.help;
    options.push_back(option);  // no apply: recorded in programFlags
  }
  options.push_back(HelpOption);
  options.push_back(VersionOption);
  return options;
}

// `text` wrapped into lines of at most HelpWidth columns, each after `indent` spaces.
void PutWrapped(std::ostringstream& out, std::string_view text, size_t indent, size_t first) {
  // `first` is the column where the output already stands; the caller has written the first line's
  // indent, and only the lines after it are indented here. A word too long for a line is not split
  // but runs past HelpWidth.
  size_t column = first;
  bool lineEmpty = true;
  while (!text.empty()) {
    // find gives npos when no space is left, and min turns that into the rest of the text, the
    // last word.
    const size_t space = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, space);
    // The last word has no space after it, so space + 1 would go one past the end, which
    // remove_prefix does not allow.
    text.remove_prefix(std::min(space + 1, text.size()));
    // The 1 is the space before the word. With the column at 70, a word of 8 letters ends at 79
    // and stays, while one of 9 moves to the next line.
    if (!lineEmpty && column + 1 + word.size() > HelpWidth) {
      out << "\n" << std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out << ' ';
      ++column;
    }
    out << word;
    column += word.size();
    lineEmpty = false;
  }
  out << "\n";
}

// "  TERM" padded to the descriptions' column (or on a line of its own when it is too
// wide), then the description wrapped.
void PutItem(std::ostringstream& out, const std::string& term, std::string_view text) {
  out << "  " << term;
  size_t column = 2 + term.size();
  // At least two spaces must part the term from its description, so a term of up to 18 characters
  // shares the line: "--record-size WxH" has 17 and fits, "--screenshot-dir DIR" has 20 and does
  // not. This also keeps the unsigned subtraction below from wrapping.
  if (column + 2 > HelpColumn) {
    out << "\n";
    column = 0;
  }
  out << std::string(HelpColumn - column, ' ');
  PutWrapped(out, text, HelpColumn, HelpColumn);
}

void PutOption(std::ostringstream& out, const HostOption& option) {
  // Options without a letter start at the dashes, with no padding to line them up with "-h,
  // --help".
  std::string term = option.letter != 0 ? std::string("-") + option.letter + ", --" : "--";
  term += option.name;
  if (option.argument != nullptr) term += std::string(" ") + option.argument;
  PutItem(out, term, option.help);
}

// H.264 as an .mp4 plays everywhere in 4:2:0, which keeps one colour sample for each 2x2
// pixels: its frames have an even width and height (the lossless .mkv keeps RGB and the .webm
// 4:4:4, which take any size).
bool RecordSizeFits(const CommandLine& options, std::string& error) {
  // Runs after the whole line is read, when both the size and the file are known. 961x600 is
  // refused for an .mp4 and accepted for a .webm.
  if (options.recordWidth % 2 == 0 && options.recordHeight % 2 == 0) return true;
  if (RecordingFormatOf(options.recordFile) != RecordingFormat::Mp4) return true;
  error = "--record-size takes an even width and height for an .mp4, not " +
          Quoted(std::to_string(options.recordWidth) + "x" + std::to_string(options.recordHeight));
  return false;
}

}  // namespace

// Adds to what `out` already holds and does not reset it. On Wrong, `error` says why and `out` may
// be partly filled, so it should not be used.
ParseOutcome ParseCommandLine(const ProgramDescription& program, int argc, char** argv,
                              CommandLine& out, std::string& error) {
  const std::vector<HostOption> options = OptionsOf(program);
  std::vector<int> given;
  if (!ParseOptions(options, argc, argv, out, given, error)) return ParseOutcome::Wrong;
  for (size_t i = 0; i < options.size(); ++i) {
    // A flag is recorded once, however often it was given.
    if (given[i] > 0 && options[i].apply == nullptr) out.programFlags.push_back(options[i].name);
  }
  // Before the checks below, so that --help still works on a line they would refuse, such as one
  // with --headless and --scale 2.
  if (out.help || out.version) return ParseOutcome::Ok;
  if (!NoneUseless(options, given, out, error)) return ParseOutcome::Wrong;
  if (!RecordSizeFits(out, error)) return ParseOutcome::Wrong;
  return ParseOutcome::Ok;
}

// Returns an empty string when neither variable gives a folder. The XDG rules want an absolute
// path, so a relative XDG_CONFIG_HOME is passed over and HOME is tried: HOME=/home/u gives
// /home/u/.config/bbs-intros/settings.
std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    return "";
  }
  return folder + "/bbs-intros/settings";
}

// Applies the lines from top to bottom, so the later of two lines for one value setting wins. It
// overwrites whatever `out` holds: run on the same object after ParseCommandLine, it would let the
// file override the command line.
void ApplySettings(const std::string& path, const std::string& text, CommandLine& out,
                   std::vector<std::string>& warnings) {
  // Options that belong to a single run, such as record or keys, are left out and so count as
  // unknown in the file. Each name here needs a row of the same name in HostOptions, and the list
  // in HelpText is kept by hand.
  static const char* const Settable[] = {"scaling",    "aspect",         "crt",        "scale",
                                         "fullscreen", "screenshot-dir", "record-size"};
  // A file of thousands of wrong lines is named by its first few, then counted.
  constexpr size_t MaxWarnings = 5;
  size_t unsaid = 0;
  auto warn = [&](std::string warning) {
    // Eight wrong lines give five warnings and then one that says "3 more wrong lines". Warnings
    // already in the vector count towards the five.
    if (warnings.size() < MaxWarnings) {
      warnings.push_back(std::move(warning));
    } else {
      ++unsaid;
    }
  };
  int number = 0;
  for (const std::string_view line : TextLines(text)) {
    // Counted before blank and comment lines are skipped, so that the number in a warning is the
    // line's real place in the file.
    ++number;
    // A # starts a comment anywhere in the line, even inside a value: "screenshot-dir = /tmp/a#b"
    // sets /tmp/a.
    const std::string_view rest = Trimmed(line.substr(0, line.find('#')));
    if (rest.empty()) continue;
    const size_t equals = rest.find('=');
    // Without an = sign, substr up to npos takes the whole line as the name, which lets "crt"
    // alone switch the look on.
    const std::string_view name = Trimmed(rest.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Trimmed(rest.substr(equals + 1));
    const std::string where = WithoutControls(path) + ":" + std::to_string(number) + ": ";
    const HostOption* found = nullptr;
    for (const char* settable : Settable) {
      // Only the full name matches; the abbreviations that the command line takes do not work
      // here.
      if (name != settable) continue;
      for (const HostOption& option : HostOptions) {
        if (name == option.name) found = &option;
      }
    }
    if (found == nullptr) {
      warn(where + "unknown setting " + Quoted(name) + " (ignored)");
      continue;
    }
    std::string error;
    if (found->argument == nullptr) {
      // An option without a value: on by its name alone, or by yes/true/on; no/false/off
      // leave it off.
      if (value.empty() || value == "yes" || value == "true" || value == "on") {
        // The result needs no check: the settable options without a value, crt and fullscreen,
        // store true and return it.
        found->apply(out, value, error);
      } else if (value != "no" && value != "false" && value != "off") {
        warn(where + Quoted(name) + " takes yes or no, not " + Quoted(value) + " (ignored)");
      }
      continue;
    }
    // Tried on a copy, because a row may store its value before it refuses it; a wrong line then
    // leaves `out` as the lines before it made it.
    CommandLine trial = out;
    // An empty value is caught before apply runs, so `error` is still empty and the warning says
    // "needs a value" instead.
    if (value.empty() || !found->apply(trial, value, error)) {
      warn(where + std::string(name) + " " +
           (value.empty() ? std::string("needs a value") : error) + " (ignored)");
      continue;
    }
    out = trial;
  }
  if (unsaid > 0) {
    warnings.push_back(WithoutControls(path) + ": " + std::to_string(unsaid) + " more wrong line" +
                       (unsaid == 1 ? "" : "s") + " (ignored)");
  }
}

// The options come from the same OptionsOf list that the parser uses, so a new row appears here by
// itself. The paragraphs of prose do not follow the code.
std::string HelpText(const ProgramDescription& program) {
  std::ostringstream out;
  out << "Usage: " << program.name << " [OPTION]...\n"
      << program.summary << "\n\n"
      << "With no option the intro plays in a window on an emulated VGA PC at 70.086 Hz,\n"
      << "as it did on DOS. The options choose the platform and what it records.\n\n"
      << "Options:\n";
  for (const HostOption& option : OptionsOf(program)) PutOption(out, option);
  out << "\n";
  PutWrapped(out,
             "WHEN is rN (as the N-th retrace begins, the first is r1), Nms (milliseconds "
             "of machine time from the start) or N.Ns (seconds, to the millisecond: 12.5s). "
             "Options may be abbreviated while they stay "
             "unambiguous, and a value may follow an = sign (--scale=2).",
             0, 0);
  out << "\n";
  // The names, the five lines and the way the folder is found repeat Settable, MaxWarnings and
  // SettingsPath, and have to be changed with them.
  PutWrapped(out,
             "Settings: $XDG_CONFIG_HOME/bbs-intros/settings (else "
             "~/.config/bbs-intros/settings) may hold lines of name = value with the long "
             "options' names: scaling, aspect, crt, scale, fullscreen, screenshot-dir and "
             "record-size (crt = yes). The command line overrides them; a malformed line is "
             "named with its number and ignored (the first five of them), and a file that is "
             "not a regular file of at most 64 KiB is named and passed over. The looks chosen "
             "with the window's keys (scaling, aspect, CRT, full screen) are kept there when "
             "the window closes.",
             0, 0);
  out << "\n";
  if (!program.keys.empty()) {
    out << "Keys of the program:\n";
    for (const ProgramKey& key : program.keys) PutItem(out, key.name, key.what);
    out << "\n";
  }
  out << "Keys of the window (they never reach the program):\n";
  for (const player::KeyHelpLine& key : player::KeyHelp()) PutItem(out, key.keys, key.does);
  PutItem(out, "closing the window", "ends the run");
  PutWrapped(out,
             "A screenshot is saved as NAME-0001.png, NAME-0002.png, ... in the current "
             "folder (or --screenshot-dir) at 1600x1200, shown at 4:3, and named on the window's "
             "display and on standard error with its retrace. Machine time follows the pace: "
             "paused, no retrace falls due. "
             "Seeking back plays the run again from its start with the same keys (not while "
             "--capture or --record follows it). When the program has ended, the window "
             "keeps its last screen until a key is pressed or the window is closed.",
             0, 0);
  out << "\n"
      << "Keys for --press, --release and --tap:\n ";
  // Starts at 1 for the space already written after the line break; each key then brings its own
  // space, so every line is indented by two.
  size_t column = 1;
  for (const std::string& key : KeyNames()) {
    // Keeps the list within 78 columns: at column 70 a name of 7 letters still fits, one of 8
    // starts a new line.
    if (column + key.size() + 1 > 78) {
      out << "\n ";
      column = 1;
    }
    out << ' ' << key;
    column += key.size() + 1;
  }
  out << "\n\n";
  if (!program.examples.empty()) {
    out << "Examples:\n";
    for (const ProgramExample& example : program.examples)
      out << example.what << ":\n  " << example.command << "\n";
    out << "\n";
  }
  // 203 is also the code with which AllocateBlock ends the DOS build, and 130 is 128 + 2, the
  // number of SIGINT.
  out << "Exit status:\n"
      << "  0       the program ended (or --stop ended it) and every output was written\n"
      << "  1       the display, a capture folder, the recording or the report could not\n"
      << "          be used\n"
      << "  2       a wrong option or value, or outputs that would overwrite each other\n"
      << "  203     the program ran out of memory\n"
      << "  128+N   a signal N ended the run (130 for Ctrl+C), every output written\n";
  return out.str();
}

std::string VersionText(const ProgramDescription& program) {
  return std::string(program.name) + " (bbs-intros) " INTROS_VERSION "\n" +
         "Copyright (C) 2026 The bbs-intros developers.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace pc

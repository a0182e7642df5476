#include "command_line.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "record/recorder.h"

namespace pc {
namespace {

bool ParseWholeNumber(const std::string& text, int least, int most, int& number) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < least || value > most) return false;
  number = static_cast<int>(value);
  return true;
}

}  // namespace

bool ParseCommandLine(const ProgramDescription& program, int argc, char** argv, CommandLine& out,
                      std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = "option " + option + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (option == "--help" || option == "-h") {
      out.help = true;
    } else if (option == "--version") {
      out.version = true;
    } else if (option == "--headless") {
      out.headless = true;
    } else if (option == "--fullscreen") {
      out.fullscreen = true;
    } else if (option == "--scale") {
      if (!value(text)) return false;
      if (!ParseWholeNumber(text, 1, 16, out.scale)) {
        error = "--scale takes a whole number from 1 to 16, not '" + text + "'";
        return false;
      }
    } else if (option == "--press" || option == "--release" || option == "--tap") {
      if (!value(text)) return false;
      const auto action = option == "--press"     ? ScriptedKey::Action::Press
                          : option == "--release" ? ScriptedKey::Action::Release
                                                  : ScriptedKey::Action::Tap;
      ScriptedKey key;
      if (!ParseScriptedKey(action, text, key, error)) {
        error = option + ": " + error;
        return false;
      }
      out.keys.push_back(key);
    } else if (option == "--capture") {
      if (!value(out.captureDirectory)) return false;
    } else if (option == "--report") {
      if (!value(out.reportFile)) return false;
    } else if (option == "--record") {
      if (!value(out.recordFile)) return false;
      if (!RecordingFormatOf(out.recordFile)) {
        error = "--record takes a .gif, .mp4, .mkv or .webm file, not '" + out.recordFile + "'";
        return false;
      }
    } else if (option == "--screenshot") {
      if (!value(text)) return false;
      char* end = nullptr;
      const unsigned long long retrace =
          text.size() > 1 && text[0] == 'r' && text[1] != '-' && text[1] != '+'
              ? std::strtoull(text.c_str() + 1, &end, 10)
              : 0;
      if (retrace == 0 || *end != '\0' || retrace > 1'000'000'000ULL) {
        error = "--screenshot takes rN (the N-th retrace, from r1), not '" + text + "'";
        return false;
      }
      out.screenshots.push_back(retrace);
    } else if (option == "--record-every") {
      if (!value(text)) return false;
      if (!ParseWholeNumber(text, 1, MaxRetracesPerPicture, out.recordEvery)) {
        error = "--record-every takes a whole number from 1 to " +
                std::to_string(MaxRetracesPerPicture) + ", not '" + text + "'";
        return false;
      }
    } else {
      bool known = false;
      for (const ProgramFlag& flag : program.flags) {
        if (option == std::string("--") + flag.name) {
          out.programFlags.push_back(flag.name);
          known = true;
        }
      }
      if (!known) {
        error = "unknown option '" + option + "'";
        return false;
      }
    }
  }
  return true;
}

std::string HelpText(const ProgramDescription& program) {
  std::ostringstream out;
  out << "Usage: " << program.name << " [OPTION]...\n"
      << program.summary << "\n\n"
      << "With no option the intro plays in a window on an emulated VGA PC at 70.086 Hz, as it\n"
      << "did on DOS. The options choose the platform and what it records.\n\n"
      << "Options:\n"
      << "  --headless          no window: run on virtual time, as fast as the CPU allows\n"
      << "  --press KEY@WHEN    press KEY at WHEN (held: it repeats after 500 ms)\n"
      << "  --release KEY@WHEN  release KEY at WHEN\n"
      << "  --tap KEY@WHEN      press KEY at WHEN and release it one retrace later\n"
      << "                      WHEN is rN (as the N-th retrace begins, the first is r1) or Nms\n"
      << "  --capture DIR       every retrace's picture as DIR/000001.png, ...; the picture at\n"
      << "                      exit is the last file\n"
      << "  --report FILE       write what the run left (exit code, retraces, text screen,\n"
      << "                      DAC, keys waiting) as JSON to FILE\n"
      << "  --record FILE       record what the monitor shows, chosen by FILE's extension:\n"
      << "                      .gif an animated GIF (640x480); .mp4, .mkv (lossless) or\n"
      << "                      .webm (lossless) a video at 70.086 frames per second (640x400\n"
      << "                      shown at 4:3) made by the ffmpeg program; the screen left at\n"
      << "                      exit is held for 3 seconds at the end\n"
      << "  --record-every N    record only every N-th retrace's picture (a smaller file)\n"
      << "  --screenshot rN     save the picture of the N-th retrace as a screenshot, as the\n"
      << "                      window's PrintScreen key does (see below)\n"
      << "  --fullscreen        start the window in full screen (Alt+Enter or F11 toggle it)\n"
      << "  --scale N           make the window N times 320x240\n";
  for (const ProgramFlag& flag : program.flags) {
    std::string name = std::string("--") + flag.name;
    name.resize(std::max<size_t>(name.size() + 1, 20), ' ');
    out << "  " << name << flag.help << "\n";
  }
  out << "  --help              show this help and exit\n"
      << "  --version           show the version and exit\n\n"
      << "Keys of the window (they never reach the program):\n"
      << "  Alt+Enter, F11      full screen on and off\n"
      << "  PrintScreen, Ctrl+F5\n"
      << "                      save the picture as NAME-0001.png, NAME-0002.png, ... in the\n"
      << "                      current folder (graphics at 1600x1200, text at 720x400)\n"
      << "  closing the window  ends the run\n\n"
      << "Keys for --press, --release and --tap:\n ";
  size_t column = 1;
  for (const std::string& name : KeyNames()) {
    if (column + name.size() + 1 > 78) {
      out << "\n ";
      column = 1;
    }
    out << ' ' << name;
    column += name.size() + 1;
  }
  out << "\n\nExit status: the program's own (0 when it ends normally; 203 when memory runs out),\n"
      << "1 when the display, a capture folder, the recording or the report file cannot be\n"
      << "used, 2 for a wrong option.\n";
  return out.str();
}

}  // namespace pc

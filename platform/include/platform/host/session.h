// Running a program on the machine: the command line that both programs share, and the
// headless run that tests use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/display.h"
#include "platform/host/keys.h"
#include "platform/host/machine.h"

namespace pc {

using ProgramEntry = void (*)();

// A flag of one program's own (vector's --unpaced), shown in --help.
struct ProgramFlag {
  const char* name = "";  // without the leading "--"
  const char* help = "";
  bool* value = nullptr;  // set to true when the flag is given
};

struct ProgramDescription {
  const char* name = "";     // "bounce"
  const char* summary = "";  // one line for --help
  ProgramEntry entry = nullptr;
  std::vector<ProgramFlag> flags;
};

// The main() of both programs: parses the command line, runs the program on the chosen
// backend and returns the exit code (the program's own, or 1 and 2 for the host's errors).
int RunProgram(const ProgramDescription& program, int argc, char** argv);

// A key event of a script: press, release or tap (press, then release one retrace later) of
// `key`, at the start of retrace `retrace` (when not 0) or at `ms` milliseconds.
struct ScriptedKey {
  enum class Action { Press, Release, Tap } action = Action::Tap;
  KeyCode key{};
  uint64_t retrace = 0;
  uint64_t ms = 0;
};

// Parses "esc@r12" or "space@350ms" for the given action; false with `error` set otherwise.
bool ParseScriptedKey(ScriptedKey::Action action, const std::string& text, ScriptedKey& out,
                      std::string& error);

struct HeadlessRun {
  MachineSetup setup{};
  std::vector<ScriptedKey> keys;
  // Called at every retrace with what the monitor shows.
  std::function<void(const DisplayState&, uint64_t retrace)> onRetrace;
};

struct RunResult {
  int exitCode = 0;
  ProgramExit::Reason reason = ProgramExit::Reason::Exited;
  uint64_t retraces = 0;
  Ticks ticks = 0;
  DisplayState finalDisplay{};
  std::vector<uint8_t> keysWaiting;
  uint8_t normalAttribute = DefaultTextAttribute;
};

// Runs `entry` on a fresh machine on virtual time. The program must start from its initial
// state (its entry resets its own globals).
RunResult RunHeadless(ProgramEntry entry, const HeadlessRun& run);

}  // namespace pc

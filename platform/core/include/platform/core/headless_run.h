// Running a program on a machine: to its exit on any backend, or headless on virtual time
// with a key script, which tests use and every target's deterministic mode takes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/core/key_script.h"
#include "platform/core/machine.h"

namespace pc {

using ProgramEntry = void (*)();

struct HeadlessRun {
  MachineSetup setup{};
  std::vector<ScriptedKey> keys;
  // Called at every retrace with what the monitor shows.
  std::function<void(const DisplayState&, uint64_t retrace)> onRetrace;
};

struct RunResult {
  int exitCode = 0;
  ProgramExit::Reason reason = ProgramExit::Reason::Exited;
  std::string signalName;  // "SIGINT" when a signal ended the run
  uint64_t retraces = 0;
  Ticks ticks = 0;
  DisplayState finalDisplay{};
  std::vector<BiosKey> keysWaiting;
  uint8_t normalAttribute = DefaultTextAttribute;
};

// Runs the program on `machine` until it exits (the machine is current meanwhile), and says
// what it left behind.
RunResult RunOnMachine(Machine& machine, ProgramEntry entry);

// Runs `entry` on a fresh machine on virtual time. The program must start from its initial
// state (its entry resets its own globals).
RunResult RunHeadless(ProgramEntry entry, const HeadlessRun& run);

}  // namespace pc

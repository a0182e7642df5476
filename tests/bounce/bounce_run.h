// Runs bounce on the headless machine and keeps what the tests look at: the frame and fade
// counts the program reached, the machine's events and what it left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/headless_run.h"

struct BounceRun {
  pc::RunResult result;
  uint16_t frames = 0;           // frames played (logo B's index starts at 0, +1 a frame)
  uint8_t fadeSteps = 0;         // fade-to-white steps done
  uint16_t firstStepFrame = 0;   // the frame that did the first fade step, 0 for none
  int paletteUploads = 0;        // whole-palette uploads seen at the DAC
  uint64_t firstKeyRetrace = 0;  // the retrace as which the first key byte came, 0 for none
  std::vector<pc::MachineEvent> events;
};

BounceRun RunBounce(const std::vector<pc::ScriptedKey>& keys,
                    const std::function<void(const pc::DisplayState&, uint64_t)>& onRetrace = {});

pc::ScriptedKey Key(pc::ScriptedKey::Action action, const std::string& name, uint64_t retrace);
pc::ScriptedKey Tap(const std::string& name, uint64_t retrace);
pc::ScriptedKey Press(const std::string& name, uint64_t retrace);
pc::ScriptedKey Release(const std::string& name, uint64_t retrace);

// What the driver's rules make of a run whose first key byte comes as retrace
// `firstKeyRetrace` begins (0: no key at all).
struct Timeline {
  uint16_t frames = 0;
  uint8_t fadeSteps = 0;
  uint16_t firstStepFrame = 0;
  uint64_t retraces = 0;
};
Timeline ExpectedTimeline(uint64_t firstKeyRetrace);

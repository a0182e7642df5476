#include "bounce_run.h"

#include <algorithm>
#include <stdexcept>

#include "bounce_driver.h"
#include "bounce_state.h"

BounceRun RunBounce(const std::vector<pc::ScriptedKey>& keys,
                    const std::function<void(const pc::DisplayState&, uint64_t)>& onRetrace) {
  BounceRun run;
  uint64_t retracesSeen = 0;
  pc::HeadlessRun headless;
  headless.keys = keys;
  headless.setup.maxRetraces = 5000;  // a run that never ends fails instead of hanging
  headless.setup.onEvent = [&](const pc::MachineEvent& event) {
    run.events.push_back(event);
    if (event.kind == pc::MachineEvent::Kind::Retrace) ++retracesSeen;
    // A key byte due at a retrace comes just before that retrace is counted.
    if (event.kind == pc::MachineEvent::Kind::KeyByte && run.firstKeyRetrace == 0)
      run.firstKeyRetrace = retracesSeen + 1;
    if (event.kind == pc::MachineEvent::Kind::DacWrite && event.value == 255) ++run.paletteUploads;
  };
  headless.onRetrace = [&](const pc::DisplayState& display, uint64_t retrace) {
    // The program is inside a wait: its state is that of the frame under way.
    if (run.firstStepFrame == 0 && bounce.fadeStepCount > 0) run.firstStepFrame = bounce.logoBIndex;
    if (onRetrace) onRetrace(display, retrace);
  };
  run.result = pc::RunHeadless(&BounceMain, headless);
  run.frames = bounce.logoBIndex;
  run.fadeSteps = bounce.fadeStepCount;
  return run;
}

pc::ScriptedKey Key(pc::ScriptedKey::Action action, const std::string& name, uint64_t retrace) {
  const auto code = pc::KeyByName(name);
  if (!code) throw std::invalid_argument("no key named " + name);
  return pc::ScriptedKey{action, *code, retrace, 0};
}

pc::ScriptedKey Tap(const std::string& name, uint64_t retrace) {
  return Key(pc::ScriptedKey::Action::Tap, name, retrace);
}
pc::ScriptedKey Press(const std::string& name, uint64_t retrace) {
  return Key(pc::ScriptedKey::Action::Press, name, retrace);
}
pc::ScriptedKey Release(const std::string& name, uint64_t retrace) {
  return Key(pc::ScriptedKey::Action::Release, name, retrace);
}

Timeline ExpectedTimeline(uint64_t firstKeyRetrace) {
  // Up to the fade every frame waits for one retrace: the start-up upload takes retrace 1
  // and frame n presents at retrace n + 1, so a key that comes as retrace r begins is seen
  // by frame r - 1 (by frame 1 when it comes during start-up). Frame 1,195 raises the
  // request itself; a later key changes nothing.
  constexpr uint16_t TimeoutFrame = 1196;
  uint16_t firstStepFrame = TimeoutFrame;
  if (firstKeyRetrace != 0 && firstKeyRetrace <= TimeoutFrame) {
    firstStepFrame = static_cast<uint16_t>(std::max<uint64_t>(firstKeyRetrace, 2) - 1);
  }
  Timeline timeline;
  timeline.firstStepFrame = firstStepFrame;
  timeline.frames =
      static_cast<uint16_t>(std::min(firstStepFrame + FadeStepLimit - 1, int{FrameCount}));
  timeline.fadeSteps = static_cast<uint8_t>(timeline.frames - firstStepFrame + 1);
  // Start-up, the playing frames, two retraces per fading frame, the closing fade.
  timeline.retraces = 1 + (firstStepFrame - 1) + 2 * timeline.fadeSteps + ColourZeroFadeSteps;
  return timeline;
}

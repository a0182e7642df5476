#include "page_run.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "platform/core/key_positions.h"
#include "platform/core/report.h"

extern "C" {
// The page's side (library.js).
void intros_page_retrace(double retrace, double timeMs, uint32_t hashHigh, uint32_t hashLow);
void intros_page_ended(int exitCode, const char* report);
void intros_page_playing();
}

namespace pc::web {

PageRun::PageRun(const std::vector<ScriptedKey>& script)
    : link_(
          sleeper_, [] { intros_page_retrace(0, emscripten_get_now(), 0, 0); }, script) {}

RunResult PageRun::Run(ProgramEntry entry, const MachineSetup& setup) {
  RunResult result;
  link_.Start();
  for (;;) {
    {
      Machine machine(link_, setup);
      machine.AddDisplaySink(link_);
      result = RunOnMachine(machine, entry);
    }
    if (!link_.RestartWanted()) {
      programDone_ = true;
      intros_page_ended(result.exitCode, ReportJson(result).c_str());
    }
    if (!link_.AwaitRestart()) return result;
    if (programDone_) intros_page_playing();
    programDone_ = false;
  }
}

int PageRun::Key(const char* code, bool pressed, bool repeat) {
  const std::optional<uint16_t> position = KeyPositionNamed(code);
  const player::RoutedKey routed = router_.Route({position.value_or(0), pressed, repeat});
  int does = PageDoesNothing;
  if (routed.action == player::ViewerAction::ToggleFullscreen) does |= PageToggleFullscreen;
  if (!programDone_) {
    for (const player::KeyChange& key : routed.keys) {
      link_.QueueKey(key.key, key.pressed, sleeper_.Now());
    }
  } else if (std::any_of(routed.keys.begin(), routed.keys.end(),
                         [](const player::KeyChange& key) { return key.pressed; })) {
    // The text screen the program left stays until a key.
    does |= PageOffersAnother;
  }
  return does;
}

bool PageRun::Draw() {
  DisplayState display;
  uint64_t retrace = 0;
  if (link_.TakePicture(display, retrace)) {
    picture_.Show(display, retrace);
  } else if (programDone_) {
    // The monitor goes on counting retraces after the program is gone.
    picture_.Follow(link_.clock().TicksAt(sleeper_.Now()) / TicksPerRetrace);
  }
  return picture_.TakeFresh();
}

}  // namespace pc::web

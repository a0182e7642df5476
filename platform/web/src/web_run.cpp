// The programs in the page. main() runs the program on the machine, in real time on the
// BrowserBackend or headless on virtual time, while the page's script calls in between the
// program's waits: each animation frame it asks for the newest picture (drawn through the DAC
// into RGBA pixels here, so the page only copies them to its canvas), and every key event it
// hands over by the key's position. The page learns of each retrace and of the program's end
// through two functions of its own (library.js).
#include "platform/web/web_run.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "browser_backend.h"
#include "page_options.h"
#include "platform/core/dac_colours.h"
#include "platform/core/headless_backend.h"
#include "platform/core/key_positions.h"
#include "platform/core/picture_hash.h"
#include "platform/core/report.h"
#include "platform/machine/clock.h"
#include "platform/machine/pc_hardware.h"

extern "C" {
// The page's side (library.js).
void intros_page_retrace(double retrace, double timeMs, uint32_t hashHigh, uint32_t hashLow);
void intros_page_ended(int exitCode, const char* report);
void intros_page_failed(const char* message);
}

namespace pc::web {
namespace {

// The text screen's blinking, which changes the picture with no program behind it.
struct BlinkPhase {
  bool cursor = false;
  bool characters = false;
  bool operator==(const BlinkPhase&) const = default;
};

BlinkPhase PhaseAt(uint64_t retrace) {
  return {CursorVisible(retrace), BlinkOn(retrace)};
}

// What the page shows: the newest display the monitor had, and that display drawn.
class Monitor final : public DisplaySink {
 public:
  void Retrace(const DisplayState& display, uint64_t retrace) override {
    Keep(display, retrace);
    if (hashing_) {
      RenderPicture(display, retrace, picture_);
      rendered_ = retrace;
      const uint64_t hash = PictureHash(picture_);
      intros_page_retrace(static_cast<double>(retrace), 0, static_cast<uint32_t>(hash >> 32),
                          static_cast<uint32_t>(hash));
    } else {
      intros_page_retrace(static_cast<double>(retrace), emscripten_get_now(), 0, 0);
    }
  }
  void Finish(const DisplayState& display, uint64_t retrace) override {
    Keep(display, retrace);
    ended_ = true;
  }

  void HashEveryRetrace() { hashing_ = true; }

  // Draws the picture the monitor shows at `retrace` (at least the newest one's); true when
  // it differs from the one drawn before.
  bool Draw(uint64_t retrace) {
    if (!haveDisplay_) return false;
    retrace = std::max(retrace, newest_);
    if (!fresh_) {
      // Only a text screen changes by itself, and only when it blinks.
      if (display_.mode == VideoModeGraphics || PhaseAt(retrace) == PhaseAt(drawnRetrace_))
        return false;
    }
    fresh_ = false;
    if (rendered_ != retrace) RenderPicture(display_, retrace, picture_);
    rendered_ = retrace;
    drawnRetrace_ = retrace;
    // RGBA in memory order, as the canvas takes it.
    const auto colours = ColourTable<PixelOrder::RgbaBytes>(picture_.palette);
    rgba_.resize(picture_.pixels.size());
    std::transform(picture_.pixels.begin(), picture_.pixels.end(), rgba_.begin(),
                   [&colours](uint8_t index) { return colours[index]; });
    return true;
  }

  const IndexedPicture& picture() const { return picture_; }
  const std::vector<uint32_t>& rgba() const { return rgba_; }
  bool ended() const { return ended_; }
  uint64_t newest() const { return newest_; }

 private:
  void Keep(const DisplayState& display, uint64_t retrace) {
    display_ = display;
    newest_ = retrace;
    haveDisplay_ = true;
    fresh_ = true;
    rendered_ = NotRendered;
  }

  static constexpr uint64_t NotRendered = UINT64_MAX;

  bool hashing_ = false;
  DisplayState display_{};
  uint64_t newest_ = 0;
  bool haveDisplay_ = false;
  bool fresh_ = false;
  bool ended_ = false;
  IndexedPicture picture_{};
  uint64_t rendered_ = NotRendered;  // the retrace picture_ shows
  uint64_t drawnRetrace_ = 0;
  std::vector<uint32_t> rgba_;
};

// The one run of this page's instance of the program.
struct Player {
  BrowserBackend backend;
  Monitor monitor;
  bool realTime = false;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

int RunInBrowser(const char* name, ProgramEntry entry, int argc, char** argv) {
  PageOptions options;
  std::string error;
  if (!ParsePageOptions(argc, argv, options, error)) {
    const std::string message = std::string(name) + ": " + error;
    std::fprintf(stderr, "%s\n", message.c_str());
    intros_page_failed(message.c_str());
    return 2;
  }
  Player& player = ThePlayer();
  MachineSetup setup;
  setup.command = name;
  if (options.stop) setup.stopAt = TimeOf(*options.stop);

  RunResult result;
  if (options.headless) {
    HeadlessBackend backend(options.keys);
    Machine machine(backend, setup);
    if (options.hashes) player.monitor.HashEveryRetrace();
    machine.AddDisplaySink(player.monitor);
    result = RunOnMachine(machine, entry);
  } else {
    ScriptedBackend backend(player.backend, options.keys);
    Machine machine(backend, setup);
    machine.AddDisplaySink(player.monitor);
    player.realTime = true;
    player.backend.Start();
    result = RunOnMachine(machine, entry);
  }
  intros_page_ended(result.exitCode, ReportJson(result).c_str());
  return result.exitCode;
}

}  // namespace pc::web

// For the page's script.
extern "C" {

// Draws the newest picture; 1 when it differs from the one drawn before (then the page copies
// intros_rgba() to its canvas), 0 when the canvas already shows it.
EMSCRIPTEN_KEEPALIVE int intros_draw() {
  pc::web::Player& player = pc::web::ThePlayer();
  uint64_t retrace = 0;
  if (player.realTime && player.monitor.ended()) {
    // The monitor goes on counting retraces after the program is gone.
    retrace = player.backend.TicksAt(emscripten_get_now()) / pc::TicksPerRetrace;
  }
  return player.monitor.Draw(retrace) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* intros_rgba() {
  return pc::web::ThePlayer().monitor.rgba().data();
}
EMSCRIPTEN_KEEPALIVE int intros_width() {
  return pc::web::ThePlayer().monitor.picture().width;
}
EMSCRIPTEN_KEEPALIVE int intros_height() {
  return pc::web::ThePlayer().monitor.picture().height;
}
// The picture last drawn as the machine has it: DAC indices, and the 768 bytes of the DAC.
EMSCRIPTEN_KEEPALIVE const uint8_t* intros_indices() {
  return pc::web::ThePlayer().monitor.picture().pixels.data();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* intros_dac() {
  return pc::web::ThePlayer().monitor.picture().palette.bytes();
}

// A key went down (or repeats) or came up, by the browser's name of its position
// (KeyboardEvent.code).
EMSCRIPTEN_KEEPALIVE void intros_key(const char* code, int pressed) {
  const std::optional<uint16_t> position = pc::KeyPositionNamed(code);
  if (!position) return;
  pc::web::ThePlayer().backend.QueueKeyBytes(pc::KeyBytesAt(*position, pressed != 0));
}

// How often the page looks whether the text screen left on it has blinked: twice in each of
// the cursor's phases, the shortest of the text mode's blinking.
EMSCRIPTEN_KEEPALIVE double intros_blink_look_ms() {
  return 1000.0 * static_cast<double>(pc::CursorBlinkRetraces) / 2 / pc::RetraceHz;
}

// How long a key pressed on the screen (a tap on the picture, an on-screen button) is held
// down at the least. A program that samples the keyboard port instead of reading its queue
// (vector looks once a frame, at the retrace) sees a press only while it is down: a finger's
// tap is over in a few milliseconds and falls between two looks more often than not, as a key
// tapped as briefly on DOS would. Held for ScreenKeyHoldRetraces, the press spans at least
// two looks.
EMSCRIPTEN_KEEPALIVE double intros_screen_key_hold_ms() {
  constexpr uint64_t ScreenKeyHoldRetraces = 3;
  return 1000.0 * static_cast<double>(ScreenKeyHoldRetraces) / pc::RetraceHz;
}

// Ends the run: the program stops at its next wait.
EMSCRIPTEN_KEEPALIVE void intros_quit() {
  pc::web::ThePlayer().backend.RequestQuit();
}

}  // extern "C"

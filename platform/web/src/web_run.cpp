// The programs in the page. main() runs the program on the machine, in real time (PageRun) or
// headless on virtual time, while the page's script calls in between the program's waits:
// each animation frame it asks for the newest picture (drawn through the DAC into RGBA pixels
// here, so the page only copies them to its canvas), and every key event it hands over by the
// browser's name of the key's position. The page learns of each retrace and of the program's
// end through functions of its own (library.js).
#include "platform/web/web_run.h"

#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

#include "page_options.h"
#include "page_picture.h"
#include "page_run.h"
#include "platform/core/headless_backend.h"
#include "platform/core/picture_hash.h"
#include "platform/core/report.h"
#include "platform/machine/clock.h"
#include "platform/machine/pc_hardware.h"
#include "platform/options/option_table.h"
#include "platform/player/geometry.h"

extern "C" {
// The page's side (library.js).
void intros_page_retrace(double retrace, double timeMs, uint32_t hashHigh, uint32_t hashLow);
void intros_page_ended(int exitCode, const char* report);
void intros_page_failed(const char* message);
}

namespace pc::web {
namespace {

// A headless run's monitor: the newest display, and with --hashes every retrace's picture
// hash for the page.
class HeadlessMonitor final : public DisplaySink {
 public:
  explicit HeadlessMonitor(bool hashing) : hashing_(hashing) {}

  void Retrace(const DisplayState& display, uint64_t retrace) override {
    Keep(display, retrace);
    if (!hashing_) return;
    RenderPicture(display, retrace, picture_);
    const uint64_t hash = PictureHash(picture_);
    intros_page_retrace(static_cast<double>(retrace), 0, static_cast<uint32_t>(hash >> 32),
                        static_cast<uint32_t>(hash));
  }
  void Finish(const DisplayState& display, uint64_t retrace) override { Keep(display, retrace); }

  // Shows the last display on `picture`.
  void ShowLast(PagePicture& picture) {
    if (!kept_) return;
    RenderPicture(display_, retrace_, picture_);
    picture.Show(picture_);
  }

 private:
  void Keep(const DisplayState& display, uint64_t retrace) {
    display_ = display;
    retrace_ = retrace;
    kept_ = true;
  }

  bool hashing_ = false;
  DisplayState display_{};
  uint64_t retrace_ = 0;
  bool kept_ = false;
  IndexedPicture picture_{};
};

// The one run of this page's instance of the program, and what the page shows of it.
struct Player {
  bool touch = false;  // the page is played by touch (intros_set_touch)
  std::optional<PageRun> realTime;
  PagePicture headlessPicture;

  PagePicture& picture() { return realTime ? realTime->picture() : headlessPicture; }
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

int RunInBrowser(const char* name, ProgramEntry entry, const std::vector<player::KeyHelpLine>& keys,
                 int argc, char** argv) {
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

  if (!options.headless) {
    player.realTime.emplace(PageRun::Setup{.script = options.keys,
                                           .openAt = options.at ? RetraceAt(*options.at) : 0,
                                           .programKeys = keys,
                                           .touch = player.touch});
    return player.realTime->Run(entry, setup).exitCode;
  }
  HeadlessBackend backend(options.keys);
  Machine machine(backend, setup);
  HeadlessMonitor monitor(options.hashes);
  machine.AddDisplaySink(monitor);
  const RunResult result = RunOnMachine(machine, entry);
  monitor.ShowLast(player.headlessPicture);
  intros_page_ended(result.exitCode, ReportJson(result).c_str());
  return result.exitCode;
}

}  // namespace pc::web

// For the page's script.
extern "C" {

// Draws what the monitor shows now; 1 when it differs from the one drawn before (then the
// page copies the rectangles of intros_changes() from intros_rgba() to its canvas), 0 when
// the canvas already shows it.
EMSCRIPTEN_KEEPALIVE int intros_draw() {
  pc::web::Player& player = pc::web::ThePlayer();
  if (player.realTime) return player.realTime->Look() ? 1 : 0;
  return player.headlessPicture.TakeFresh() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* intros_rgba() {
  return pc::web::ThePlayer().picture().rgba().data();
}
// Where the picture last drawn differs from the one before: intros_change_count()
// rectangles, each as four ints (x, y, width, height).
static_assert(sizeof(pc::PictureRect) == 4 * sizeof(int32_t));
EMSCRIPTEN_KEEPALIVE const pc::PictureRect* intros_changes() {
  return pc::web::ThePlayer().picture().changes().data();
}
EMSCRIPTEN_KEEPALIVE int intros_change_count() {
  return static_cast<int>(pc::web::ThePlayer().picture().changes().size());
}
EMSCRIPTEN_KEEPALIVE int intros_width() {
  return pc::web::ThePlayer().picture().picture().width;
}
EMSCRIPTEN_KEEPALIVE int intros_height() {
  return pc::web::ThePlayer().picture().picture().height;
}
// The picture last drawn as the machine has it: DAC indices, and the 768 bytes of the DAC.
EMSCRIPTEN_KEEPALIVE const uint8_t* intros_indices() {
  return pc::web::ThePlayer().picture().picture().pixels.data();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* intros_dac() {
  return pc::web::ThePlayer().picture().picture().palette.bytes();
}

// The size the page's canvas takes for a picture of `width` x `height` in a box of
// `boxWidth` x `boxHeight` device pixels: enlarged by whole factors, as the window's sharp look
// is before the browser filters it into the box (two numbers: width, height).
EMSCRIPTEN_KEEPALIVE const int32_t* intros_sharp_size(int width, int height, int boxWidth,
                                                      int boxHeight) {
  static int32_t size[2];
  const pc::player::Size sharp =
      pc::player::IntegerScaledSize({width, height}, {boxWidth, boxHeight});
  size[0] = sharp.width;
  size[1] = sharp.height;
  return size;
}

// Where the page writes the browser's name of a key's position (KeyboardEvent.code) for
// intros_key, NUL-terminated: a call with a string through ccall would not return its value
// while the program sleeps (Asyncify takes it for an asynchronous call).
EMSCRIPTEN_KEEPALIVE char* intros_key_code() {
  static char code[32];
  return code;
}

// The key named in intros_key_code() went down (or repeats: `repeat`) or came up. Returns
// what the page itself must do (PageDoes, as bits).
EMSCRIPTEN_KEEPALIVE int intros_key(int pressed, int repeat) {
  pc::web::Player& player = pc::web::ThePlayer();
  if (!player.realTime) return pc::web::PageDoesNothing;
  return player.realTime->Key(intros_key_code(), pressed != 0, repeat != 0);
}

// How long the page may wait before it looks again (intros_draw, intros_overlay) when nothing
// tells it to: the display's time running out, the left text screen's blinking; -1: never.
EMSCRIPTEN_KEEPALIVE int intros_wait_ms() {
  pc::web::Player& player = pc::web::ThePlayer();
  return player.realTime ? player.realTime->WaitMs() : -1;
}

// The viewer's display for a picture shown `width` x `height` device pixels large, when it
// changed since the last call: {x, y, width, height} of where it goes on the picture (width
// 0: no display), the image's width and height, and its RGBA pixels' address; null when the
// page has it already.
EMSCRIPTEN_KEEPALIVE const int32_t* intros_overlay(int width, int height) {
  pc::web::Player& player = pc::web::ThePlayer();
  if (!player.realTime) return nullptr;
  pc::web::PageOverlay& overlay = player.realTime->overlay();
  if (!overlay.Take({width, height})) return nullptr;
  static int32_t answer[7];
  const pc::player::Rect& place = overlay.place();
  answer[0] = place.x;
  answer[1] = place.y;
  answer[2] = place.width;
  answer[3] = place.height;
  answer[4] = overlay.size().width;
  answer[5] = overlay.size().height;
  answer[6] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(overlay.rgba().data()));
  return answer;
}

// Where the real-time run is, as JSON: {"retrace", "seconds", "paused", "seeking", "speed",
// "arrived", "lines"} (page.js documents them); null for a headless run.
EMSCRIPTEN_KEEPALIVE const char* intros_state() {
  pc::web::Player& player = pc::web::ThePlayer();
  if (!player.realTime) return nullptr;
  static std::string state;
  state = player.realTime->StateJson();
  return state.c_str();
}

// The machine's time now, in ticks, where a key pressed on the screen (a tap on the picture,
// an on-screen button) goes down; and how long yet, in ms, such a key pressed at tick `down`
// must stay down: 0 when it may go up now, -1 while the machine is paused short of it (ask
// again later). PageRun::ScreenKeyHoldMs says why it is held.
EMSCRIPTEN_KEEPALIVE double intros_machine_ticks() {
  pc::web::Player& player = pc::web::ThePlayer();
  return player.realTime ? static_cast<double>(player.realTime->MachineTicks()) : 0;
}
EMSCRIPTEN_KEEPALIVE int intros_screen_key_hold_ms(double down) {
  pc::web::Player& player = pc::web::ThePlayer();
  if (!player.realTime) return 0;
  return player.realTime->ScreenKeyHoldMs(static_cast<pc::Ticks>(down));
}

// The page is played by touch (1) or not (0), for the run that starts next.
EMSCRIPTEN_KEEPALIVE void intros_set_touch(int touch) {
  pc::web::ThePlayer().touch = touch != 0;
}

// Where the page writes a short text for the calls below (a WHEN of the embedding page's seek),
// NUL-terminated, as for intros_key_code.
EMSCRIPTEN_KEEPALIVE char* intros_text() {
  static char text[64];
  return text;
}

// The embedding page's commands: pause (1) or go on (0); go to the WHEN in intros_text(),
// paused, read as --at reads it: null, or why it cannot.
EMSCRIPTEN_KEEPALIVE void intros_set_paused(int paused) {
  pc::web::Player& player = pc::web::ThePlayer();
  if (player.realTime) player.realTime->SetPaused(paused != 0);
}
EMSCRIPTEN_KEEPALIVE const char* intros_seek() {
  pc::web::Player& player = pc::web::ThePlayer();
  static std::string error;
  std::optional<pc::Moment> at;
  char* text = intros_text();
  text[63] = '\0';
  if (!pc::ApplyAt(text, at, error)) {
    error = "at " + error;
    return error.c_str();
  }
  if (player.realTime) player.realTime->SeekTo(pc::RetraceAt(*at));
  return nullptr;
}

// A click on the picture: where a moment's link opened the run paused, it goes on.
EMSCRIPTEN_KEEPALIVE void intros_go_on() {
  pc::web::Player& player = pc::web::ThePlayer();
  if (player.realTime) player.realTime->GoOn();
}

// The link to the moment shown, as Shift+F2 gives it: the page is told (onMoment) once the
// machine has arrived there.
EMSCRIPTEN_KEEPALIVE void intros_link_moment() {
  pc::web::Player& player = pc::web::ThePlayer();
  if (player.realTime) player.realTime->LinkMoment();
}

// Ends the run: the program stops at its next wait, or leaves the ended run's wait.
EMSCRIPTEN_KEEPALIVE void intros_quit() {
  pc::web::Player& player = pc::web::ThePlayer();
  if (player.realTime) player.realTime->Quit();
}

}  // extern "C"

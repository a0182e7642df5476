#include "page_run.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/key_positions.h"
#include "platform/core/report.h"
#include "platform/machine/clock.h"
#include "platform/options/moment_link.h"
#include "platform/player/key_bindings.h"

extern "C" {
// The page's side (library.js).
void intros_page_retrace(double retrace, double timeMs, uint32_t hashHigh, uint32_t hashLow);
void intros_page_look();
void intros_page_ended(int exitCode, const char* report);
void intros_page_playing();
void intros_page_moment(const char* commandLine, const char* query);
}

namespace pc::web {
namespace {

// Tells the page of every retrace as it falls due, with the moment on the page's clock; not
// of those a step, a seek or a moment's link runs ahead through, which fall due all at once
// (a call into the page for each would be most of a long seek's time).
class RetraceTimes final : public DisplaySink {
 public:
  explicit RetraceTimes(const player::MachineClock& clock) : clock_(clock) {}
  void Retrace(const DisplayState&, uint64_t retrace) override {
    if (clock_.runningAhead()) return;
    intros_page_retrace(static_cast<double>(retrace), emscripten_get_now(), 0, 0);
  }

 private:
  const player::MachineClock& clock_;
};

}  // namespace

namespace {

player::ViewerOptions PageViewer(const PageRun::Setup& setup) {
  player::ViewerOptions options;
  options.keys = setup.script;
  options.window = false;
  options.openAt = setup.openAt;
  options.programKeys = setup.programKeys;
  if (setup.touch) options.startHint = "";
  return options;
}

// Shift, Ctrl, Alt and the logo keys may begin a viewer key's chord.
bool IsModifier(uint16_t position) {
  return position >= static_cast<uint16_t>(KeyPosition::LeftCtrl) &&
         position <= static_cast<uint16_t>(KeyPosition::RightGui);
}

}  // namespace

PageRun::PageRun(const Setup& setup)
    : viewer_(sleeper_, *this, PageViewer(setup)), openedPaused_(setup.openAt != 0) {}

RunResult PageRun::Run(ProgramEntry entry, const MachineSetup& setup) {
  RunResult result;
  RetraceTimes times(viewer_.link().clock());
  name_ = setup.command;
  viewer_.link().Start();
  viewer_.Play([&] {
    if (ended_) intros_page_playing();
    ended_ = false;
    Machine machine(viewer_.link(), setup);
    machine.AddDisplaySink(viewer_.link());
    machine.AddDisplaySink(times);
    result = RunOnMachine(machine, entry);
    if (!viewer_.link().RestartWanted()) {
      ended_ = true;
      intros_page_ended(result.exitCode, ReportJson(result).c_str());
    }
    return result.exitCode;
  });
  return result;
}

int PageRun::Key(const char* code, bool pressed, bool repeat) {
  const std::optional<uint16_t> position = KeyPositionNamed(code);
  does_ = PageDoesNothing;
  openedPaused_ = openedPaused_ && viewer_.link().Status().paused;
  if (openedPaused_ && position && pressed && !repeat && !IsModifier(*position) &&
      player::BindingFor(*position, {}) == nullptr) {
    // Its release, of a key the router never saw go down, is not sent either.
    GoOn();
    return does_;
  }
  const bool dismissed = viewer_.dismissed();
  viewer_.Key({position.value_or(0), pressed, repeat});
  // The text screen the program left stays until a key.
  if (viewer_.dismissed() && !dismissed) does_ |= PageOffersAnother;
  return does_;
}

bool PageRun::Look() {
  viewer_.ShowNewest();
  viewer_.Update();
  viewer_.ShowLeftScreen();
  return picture_.TakeFresh();
}

void PageRun::SetPaused(bool paused) {
  openedPaused_ = false;
  viewer_.link().SetPaused(paused);
}

void PageRun::GoOn() {
  if (openedPaused_ && viewer_.link().Status().paused) viewer_.link().SetPaused(false);
  openedPaused_ = false;
}

void PageRun::SeekTo(uint64_t retrace) {
  openedPaused_ = false;
  player::PlayerLink& link = viewer_.link();
  link.SetPaused(true);
  link.SeekTo(retrace);
}

std::vector<std::string> PageRun::ShareMoment(uint64_t retrace,
                                              const std::vector<KeyScript::Event>& events) {
  const MomentLink link = LinkToMoment(name_, events, retrace, "");
  intros_page_moment(link.commandLine.c_str(), link.pageLink.c_str());
  return {link.commandLine, "index.html" + link.pageLink};
}

void PageRun::Wake() {
  intros_page_look();
}

Ticks PageRun::MachineTicks() const {
  const player::MachineClock& clock = viewer_.link().clock();
  return clock.TicksAt(clock.Now());
}

int PageRun::ScreenKeyHoldMs(Ticks down) const {
  const player::MachineClock& clock = viewer_.link().clock();
  const Ticks up = down + ScreenKeyHoldRetraces * TicksPerRetrace;
  const player::Nanoseconds now = clock.Now();
  if (clock.TicksAt(now) >= up) return 0;
  const player::Nanoseconds due = clock.TimeOf(up);
  if (due == player::Sleeper::Forever) return -1;
  return static_cast<int>(
      std::max<int64_t>(1, std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
}

std::string PageRun::ViewLine() const {
  // Whole factors along each axis, then filtered into the 4:3 box (page.js).
  return "4:3  sharp";
}

std::string PageRun::StateJson() {
  const player::PlayerLink& link = viewer_.link();
  const player::RunStatus status = link.Status();
  const uint64_t retrace = viewer_.shownRetrace();
  // Its moment in seconds, to the millisecond.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f",
                std::round(static_cast<double>(retrace) * 1000 / RetraceHz) / 1000);
  std::string out = "{\"retrace\": " + std::to_string(retrace) + ", \"seconds\": " + seconds +
                    ", \"paused\": " + (status.paused ? "true" : "false") +
                    ", \"seeking\": " + (status.seeking ? "true" : "false") + ", \"speed\": ";
  AppendJsonString(out, player::SpeedName(status.speed));
  out += std::string(", \"arrived\": ") + (link.Arrived() ? "true" : "false") + ", \"lines\": [";
  for (size_t i = 0; i < overlay_.lines().size(); ++i) {
    if (i != 0) out += ", ";
    AppendJsonString(out, overlay_.lines()[i]);
  }
  out += "], \"savedKeys\": ";
  AppendJsonString(out, KeyFileText(name_, viewer_.KeysPlayed()));
  return out + "}";
}

}  // namespace pc::web

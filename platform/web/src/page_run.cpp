#include "page_run.h"

#include <emscripten.h>

#include <optional>

#include "platform/core/key_positions.h"
#include "platform/core/report.h"

extern "C" {
// The page's side (library.js).
void intros_page_retrace(double retrace, double timeMs, uint32_t hashHigh, uint32_t hashLow);
void intros_page_look();
void intros_page_ended(int exitCode, const char* report);
void intros_page_playing();
}

namespace pc::web {
namespace {

// Tells the page of every retrace as it falls due, with the moment on the page's clock.
class RetraceTimes final : public DisplaySink {
 public:
  void Retrace(const DisplayState&, uint64_t retrace) override {
    intros_page_retrace(static_cast<double>(retrace), emscripten_get_now(), 0, 0);
  }
};

}  // namespace

namespace {

player::ViewerOptions PageViewer(const std::vector<ScriptedKey>& script) {
  player::ViewerOptions options;
  options.keys = script;
  options.window = false;
  return options;
}

}  // namespace

PageRun::PageRun(const std::vector<ScriptedKey>& script)
    : viewer_(sleeper_, *this, PageViewer(script)) {}

RunResult PageRun::Run(ProgramEntry entry, const MachineSetup& setup) {
  RunResult result;
  RetraceTimes times;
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

void PageRun::Wake() {
  intros_page_look();
}

std::string PageRun::ViewLine() const {
  // Whole factors along each axis, then filtered into the 4:3 box (page.js).
  return "4:3  sharp";
}

std::string PageRun::StateJson() {
  const player::PlayerLink& link = viewer_.link();
  const player::RunStatus status = link.Status();
  std::string out = "{\"retrace\": " + std::to_string(viewer_.shownRetrace()) +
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

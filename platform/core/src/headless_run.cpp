// A program run to its exit on a machine, and the headless run on virtual time.
#include "platform/core/headless_run.h"

#include "platform/core/headless_backend.h"

namespace pc {
namespace {

// Keeps only a reference to the callback, so the std::function handed in must outlive the sink.
class CallbackSink : public DisplaySink {
 public:
  explicit CallbackSink(const std::function<void(const DisplayState&, uint64_t)>& callback)
      : callback_(callback) {}
  void Retrace(const DisplayState& display, uint64_t retrace) override {
    callback_(display, retrace);
  }

 private:
  const std::function<void(const DisplayState&, uint64_t)>& callback_;
};

}  // namespace

// A program ends by throwing ProgramExit, which carries its code and reason, or by returning,
// which leaves the result's defaults. Finish comes before the counters and the display are read,
// so they include whatever it still does, and the machine stays current until then.
RunResult RunOnMachine(Machine& machine, ProgramEntry entry) {
  RunResult result;
  SetCurrentMachine(&machine);
  try {
    entry();
  } catch (const ProgramExit& exit) {
    result.exitCode = exit.code;
    result.reason = exit.reason;
  }
  machine.Finish();
  SetCurrentMachine(nullptr);
  result.retraces = machine.retraces();
  result.ticks = machine.now();
  result.finalDisplay = machine.display();
  result.keysWaiting = machine.KeysWaiting();
  result.normalAttribute = machine.normalAttribute();
  return result;
}

RunResult RunHeadless(ProgramEntry entry, const HeadlessRun& run) {
  HeadlessBackend backend(run.keys);
  Machine machine(backend, run.setup);
  CallbackSink sink(run.onRetrace);
  // An empty std::function throws when called, so the sink is attached only if a callback was
  // given.
  if (run.onRetrace) machine.AddDisplaySink(sink);
  return RunOnMachine(machine, entry);
}

}  // namespace pc

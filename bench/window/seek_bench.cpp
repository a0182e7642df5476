// A seek back in the window over a whole run of bounce (1,387 retraces, 19.8 s): what the
// player's link does for it, from the fresh run on the link to the target's picture. The run plays
// on virtual time up to the target, with the kept key events; no picture before the target
// is copied for the window.
#include <benchmark/benchmark.h>

#include "bounce_driver.h"
#include "platform/core/headless_run.h"
#include "platform/core/machine.h"
#include "platform/player/link.h"

namespace {

// A clock that stands still: the run ahead never sleeps.
class StillSleeper final : public pc::player::Sleeper {
 public:
  pc::player::Nanoseconds Now() const override { return pc::player::Nanoseconds(0); }
  void SleepUntil(pc::player::Nanoseconds) override {}
  void Nudge() override {}
};

constexpr uint64_t WholeRun = 1387;

void SeekOverAWholeBounceRun(benchmark::State& state) {
  StillSleeper sleeper;
  const pc::DisplayState shown;
  for (auto _ : state) {
    pc::player::PlayerLink link(sleeper, [] {});
    link.Start();
    link.Retrace(shown, WholeRun + 70);  // the window shows the screen left a second after
    link.SeekTo(WholeRun);
    if (!link.AwaitRestart()) state.SkipWithError("the seek back did not restart the run");
    pc::Machine machine(link, {});
    machine.AddDisplaySink(link);
    const pc::RunResult result = pc::RunOnMachine(machine, &BounceMain);
    benchmark::DoNotOptimize(result.retraces);
    if (result.retraces != WholeRun) state.SkipWithError("the run did not reach its end");
  }
}

}  // namespace

BENCHMARK(SeekOverAWholeBounceRun)->Unit(benchmark::kMillisecond);

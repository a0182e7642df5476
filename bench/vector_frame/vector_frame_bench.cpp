// The cost of one whole vector frame (stars, scroller, logo, band copy and clear), unpaced,
// beside the plain copy and fill of the 44,800 bytes of the band that every frame makes,
// and at the end the one as a multiple of the other. The band's copy and clear through the
// program's own primitives is timed apart too; the rest of a frame is the three layers.
//
//   vector_frame_bench [--benchmark_repetitions=N]...
// With repetitions the ratio takes each one's fastest repetition, which a busy machine
// disturbs least.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "platform/core/headless_run.h"
#include "platform/services.h"
#include "vector_driver.h"

namespace {

benchmark::State* timing = nullptr;
void (*timedStep)() = nullptr;

// Runs on a fresh headless machine: the intro is set up as at start, then the step runs as
// fast as it can while the benchmark times it.
void RunTimedStep() {
  ResetVectorState(vectorState);
  StartRunTime();
  ResetScroller(vectorState.dotScroller);
  SetupIntro(vectorState);
  for (auto _ : *timing) timedStep();
}

void TimeOnMachine(benchmark::State& state, void (*step)()) {
  timing = &state;
  timedStep = step;
  pc::RunHeadless(&RunTimedStep, {});
  timing = nullptr;
}

void BM_RenderFrame(benchmark::State& state) {
  TimeOnMachine(state, [] { RenderFrame(vectorState, VectorOptions{.pacedFrames = false}); });
}
BENCHMARK(BM_RenderFrame);

void BM_PresentAndClearBand(benchmark::State& state) {
  TimeOnMachine(state, [] {
    PresentBand(vectorState.buffers);
    ClearBand(vectorState.buffers);
  });
}
BENCHMARK(BM_PresentAndClearBand);

void BM_BandCopyAndFill(benchmark::State& state) {
  std::vector<uint8_t> work(FrameBufferBytes, 7);
  std::vector<uint8_t> screen(FrameBufferBytes, 0);
  for (auto _ : state) {
    std::memcpy(screen.data() + BandOffset, work.data() + BandOffset, BandBytes);
    std::memset(work.data() + BandOffset, 0, BandBytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BandCopyAndFill);

// The console's report, keeping each benchmark's fastest time per iteration.
class FastestKept : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double ns = run.GetAdjustedCPUTime();
      const std::string name = run.run_name.function_name;
      auto [kept, fresh] = fastest_.try_emplace(name, ns);
      if (!fresh) kept->second = std::min(kept->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& Fastest() const { return fastest_; }

 private:
  std::map<std::string, double> fastest_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestKept reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& fastest = reporter.Fastest();
  const auto frame = fastest.find("BM_RenderFrame");
  const auto plain = fastest.find("BM_BandCopyAndFill");
  if (frame != fastest.end() && plain != fastest.end())
    std::printf("vector frame: %.0f ns, the band's plain copy and fill: %.0f ns, ratio %.2fx\n",
                frame->second, plain->second, frame->second / plain->second);
  return 0;
}

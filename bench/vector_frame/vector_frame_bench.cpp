// The cost of one whole vector frame (stars, scroller, logo, band copy and clear), unpaced,
// beside the plain copy and fill of the 44,800 bytes of the band that every frame makes.
// The band's copy and clear through the program's own primitives is timed apart too; the
// rest of a frame is the three layers.
#include <benchmark/benchmark.h>

#include <cstring>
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

}  // namespace

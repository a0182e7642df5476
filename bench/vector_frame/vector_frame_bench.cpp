// The cost of one whole vector frame (stars, scroller, logo, band copy and clear), unpaced,
// beside the plain copy and fill of the 44,800 bytes of the band that every frame makes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dot_scroller.h"
#include "frame_buffers.h"
#include "platform/host/session.h"
#include "platform/services.h"
#include "vector_driver.h"

namespace {

benchmark::State* timing = nullptr;

// Runs on a fresh headless machine: the intro is set up as at start, then frames are
// rendered as fast as they come while the benchmark times them.
void RenderFramesWhileTimed() {
  StartRunTime();
  ResetScroller();
  SetupIntro();
  for (auto _ : *timing) RenderFrame();
}

void BM_RenderFrame(benchmark::State& state) {
  pacedFrames = false;
  timing = &state;
  pc::RunHeadless(&RenderFramesWhileTimed, {});
  timing = nullptr;
}
BENCHMARK(BM_RenderFrame);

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

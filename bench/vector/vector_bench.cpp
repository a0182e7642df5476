// What every vector frame pays in its primitives: the band's copy to the screen and its
// clear (44,800 bytes each, two bytes per transfer), and the logo's 59 lines, timed beside
// a plain memcpy and memset of the same 44,800 bytes in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "frame_buffers.h"
#include "platform/core/headless_run.h"
#include "platform/services.h"
#include "vector_logo.h"

namespace {

benchmark::State* timing = nullptr;

// PresentBand writes VideoMemory, so it is timed as the program on a headless machine.
void TimePresentAndClear() {
  SetVideoMode(VideoModeGraphics);
  FrameBuffers buffers;
  InitBuffers(buffers);
  for (auto _ : *timing) {
    PresentBand(buffers);
    ClearBand(buffers);
    benchmark::ClobberMemory();
  }
}

void BM_PresentBandAndClearBand(benchmark::State& state) {
  timing = &state;
  pc::RunHeadless(&TimePresentAndClear, {});
  timing = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * BandBytes);
}
BENCHMARK(BM_PresentBandAndClearBand);

struct Line {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
constexpr int LineCount = 59;

FrameBuffer work;
FrameBuffer gradient;
const FrameBuffers buffers{work.pixels, gradient.pixels};
VectorLogoState logo;

// The logo's own 59 lines as the first picture shows them, angles (180, 0, 0).
std::array<Line, LineCount> LogoLines() {
  LogoAngles angles;
  SetupLogo(logo, angles);
  DrawLogo(logo, angles, buffers);
  const int16_t* px = logo.projectedX;
  const int16_t* py = logo.projectedY;
  std::array<Line, LineCount> lines{};
  size_t n = 0;
  for (const LogoOutline& outline : LogoOutlines) {
    for (int k = outline.first; k <= outline.last; ++k) {
      const int next = k == outline.last ? outline.first : k + 1;
      lines.at(n++) = {px[k], py[k], px[next], py[next]};
    }
  }
  return lines;
}

void BM_DrawLine59(benchmark::State& state) {
  const std::array<Line, LineCount> lines = LogoLines();
  for (int y = 0; y < ScreenHeight; ++y)
    std::memset(gradient.pixels + y * ScreenWidth, y, ScreenWidth);
  for (auto _ : state) {
    for (const Line& line : lines) DrawLine(buffers, line.x1, line.y1, line.x2, line.y2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * LineCount);
}
BENCHMARK(BM_DrawLine59);

FrameBuffer source;
FrameBuffer destination;

void BM_Memcpy44800(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(destination.pixels + BandOffset, source.pixels + BandOffset, BandBytes);
    benchmark::DoNotOptimize(destination.pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BandBytes);
}
BENCHMARK(BM_Memcpy44800);

void BM_Memset44800(benchmark::State& state) {
  for (auto _ : state) {
    std::memset(destination.pixels + BandOffset, 0, BandBytes);
    benchmark::DoNotOptimize(destination.pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BandBytes);
}
BENCHMARK(BM_Memset44800);

}  // namespace

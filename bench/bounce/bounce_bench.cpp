// A frame of bounce without its retrace wait: the picture copied into the back buffer, both
// logos drawn, the back buffer copied to video memory, all as the program does them. The
// goal is at most 1.5 times the two plain copies that the frame cannot do without.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bounce_assets.h"
#include "bounce_state.h"
#include "frame_composition.h"
#include "logos.h"
#include "platform/core/machine.h"
#include "words.h"

namespace {

// The machine whose video memory the frames go to.
struct VideoMachine {
  pc::NullBackend backend;
  pc::Machine machine{backend, pc::MachineSetup{}};
  VideoMachine() {
    pc::SetCurrentMachine(&machine);
    machine.SetVideoMode(VideoModeGraphics);
  }
  ~VideoMachine() { pc::SetCurrentMachine(nullptr); }
};

void FrameComposition(benchmark::State& state) {
  VideoMachine video;
  LoadInitialState();
  for (auto _ : state) {
    CopyPicture();
    DrawLogoA();
    DrawLogoB();
    // PresentBackBuffer's copy, after its wait.
    CopyWords(backBuffer.pixels, VideoMemory(), FrameBufferBytes / 2);
    benchmark::ClobberMemory();
    // Both logos move on, over the rows of the longest run.
    bounce.logoBIndex = static_cast<uint16_t>((bounce.logoBIndex + 1) % 1259);
    bounce.logoAIndex = static_cast<uint16_t>(bounce.logoBIndex + 20);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * FrameBufferBytes);
}
BENCHMARK(FrameComposition);

void TwoPlainCopies(benchmark::State& state) {
  VideoMachine video;
  LoadInitialState();
  for (auto _ : state) {
    std::memcpy(backBuffer.pixels, picture, FrameBufferBytes);
    std::memcpy(VideoMemory(), backBuffer.pixels, FrameBufferBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * FrameBufferBytes);
}
BENCHMARK(TwoPlainCopies);

}  // namespace

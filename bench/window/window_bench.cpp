// The window's work per picture. A graphics picture (320x200) and a text screen (720x400, 80x25
// cells of the 9x16 font) rendered in DAC indices and turned into 32-bit pixels through the
// DAC; and the graphics picture scaled by the processor to a 960x720 window, as the window
// does where there is no graphics processor. Each beside a plain copy of its output size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/core/display.h"
#include "window/crt_look.h"
#include "window/picture_scaler.h"
#include "window/pixels.h"

namespace {

pc::DisplayState GraphicsScreen() {
  pc::DisplayState display;
  display.mode = 0x13;
  display.dac = pc::DefaultGraphicsPalette();
  for (int i = 0; i < FrameBufferBytes; ++i) {
    display.video.pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  }
  return display;
}

pc::DisplayState TextScreen() {
  pc::DisplayState display;
  display.mode = 0x03;
  display.dac = pc::DefaultTextPalette();
  for (size_t i = 0; i < display.text.cells.size(); ++i) {
    display.text.cells[i] = {static_cast<uint8_t>(33 + i % 90), static_cast<uint8_t>(i % 128)};
  }
  return display;
}

void Convert(benchmark::State& state, const pc::DisplayState& display) {
  pc::IndexedPicture picture;
  pc::RenderPicture(display, 1, picture);
  std::vector<uint32_t> out(picture.pixels.size());
  for (auto _ : state) {
    pc::RenderPicture(display, 1, picture);
    pc::window::ConvertPicture(picture, out.data(), picture.width);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size() * 4));
}

void PlainCopy(benchmark::State& state, size_t pixels) {
  std::vector<uint32_t> from(pixels, 0x12345678u);
  std::vector<uint32_t> to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels * 4));
}

void GraphicsThroughTheDac(benchmark::State& state) {
  Convert(state, GraphicsScreen());
}
void TextScreenThroughTheDac(benchmark::State& state) {
  Convert(state, TextScreen());
}
void PlainCopy320x200(benchmark::State& state) {
  PlainCopy(state, 320 * 200);
}
void PlainCopy720x400(benchmark::State& state) {
  PlainCopy(state, 720 * 400);
}

void GraphicsScaledTo960x720(benchmark::State& state) {
  pc::IndexedPicture picture;
  pc::RenderPicture(GraphicsScreen(), 1, picture);
  std::vector<uint32_t> out(960 * 720);
  pc::window::PictureScaler scaler;
  for (auto _ : state) {
    scaler.Scale(picture, {960, 720}, out.data(), 960);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size() * 4));
}
void PlainCopy960x720(benchmark::State& state) {
  PlainCopy(state, 960 * 720);
}

// The other scaling choices, and the CRT look, at the window's default size and at 1920x1440
// (where its lines show), each a whole picture.
void GraphicsScaledBy(benchmark::State& state, pc::Scaling scaling) {
  pc::IndexedPicture picture;
  pc::RenderPicture(GraphicsScreen(), 1, picture);
  std::vector<uint32_t> out(960 * 720);
  pc::window::PictureScaler scaler;
  for (auto _ : state) {
    scaler.Scale(picture, {960, 720}, out.data(), 960, true, scaling);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void GraphicsNearestTo960x720(benchmark::State& state) {
  GraphicsScaledBy(state, pc::Scaling::Nearest);
}
void GraphicsLinearTo960x720(benchmark::State& state) {
  GraphicsScaledBy(state, pc::Scaling::Linear);
}

void CrtLook(benchmark::State& state, const pc::DisplayState& display, pc::window::Size size) {
  pc::IndexedPicture picture;
  pc::RenderPicture(display, 1, picture);
  std::vector<uint32_t> out(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  pc::window::CrtLook crt;
  for (auto _ : state) {
    crt.Draw(picture, size, out.data(), size.width);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void GraphicsCrtLookAt960x720(benchmark::State& state) {
  CrtLook(state, GraphicsScreen(), {960, 720});
}
void TextScreenCrtLookAt960x720(benchmark::State& state) {
  CrtLook(state, TextScreen(), {960, 720});
}
void GraphicsCrtLookAt1920x1440(benchmark::State& state) {
  CrtLook(state, GraphicsScreen(), {1920, 1440});
}

BENCHMARK(GraphicsThroughTheDac);
BENCHMARK(PlainCopy320x200);
BENCHMARK(TextScreenThroughTheDac);
BENCHMARK(PlainCopy720x400);
BENCHMARK(GraphicsScaledTo960x720);
BENCHMARK(PlainCopy960x720);
BENCHMARK(GraphicsNearestTo960x720);
BENCHMARK(GraphicsLinearTo960x720);
BENCHMARK(GraphicsCrtLookAt960x720)->Unit(benchmark::kMillisecond);
BENCHMARK(TextScreenCrtLookAt960x720)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphicsCrtLookAt1920x1440)->Unit(benchmark::kMillisecond);

}  // namespace

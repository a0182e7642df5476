// The two presenters, drawn through SDL's offscreen video driver (no display needed, and a
// software renderer where the window would have a graphics processor's): what either shows
// after a run of changes is what it shows drawing the last state afresh, and where the two
// ways' filters agree (whole factors) they show the same picture and the same display.
#include "window/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "window/renderer_presenter.h"
#include "window/surface_presenter.h"

namespace pc::window {
namespace {

enum class Way { Renderer, Surface };

// A picture of `size` whose pixels and palette follow from `seed`.
IndexedPicture Picture(Size size, uint32_t seed) {
  IndexedPicture picture;
  picture.width = size.width;
  picture.height = size.height;
  picture.pixels.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  uint32_t state = seed;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (uint8_t& pixel : picture.pixels) pixel = static_cast<uint8_t>(next() >> 24);
  for (size_t i = 0; i < PaletteBytes; ++i) {
    picture.palette.bytes()[i] = static_cast<uint8_t>((next() >> 24) % 64);
  }
  return picture;
}

// `picture` with a block of it changed, as a logo moving over a still picture changes it.
IndexedPicture Moved(IndexedPicture picture) {
  for (int y = 50; y < 80; ++y) {
    for (int x = 100; x < 140; ++x) {
      uint8_t& pixel = picture.pixels[static_cast<size_t>(y * picture.width + x)];
      pixel = static_cast<uint8_t>(pixel + 1);
    }
  }
  return picture;
}

class OffscreenVideo : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

// A window of `size` drawn one way.
class Shown {
 public:
  Shown(Way way, Size size, View view) {
    window_ = SDL_CreateWindow("presenter", 0, 0, size.width, size.height, 0);
    if (!window_) return;
    if (way == Way::Renderer) {
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
      if (renderer_) presenter_ = std::make_unique<RendererPresenter>(renderer_, view);
    } else {
      presenter_ = std::make_unique<SurfacePresenter>(window_, view);
    }
  }
  ~Shown() {
    presenter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;

  Presenter* operator->() { return presenter_.get(); }
  explicit operator bool() const { return presenter_ != nullptr; }

  // What the window shows, as 0xRRGGBB.
  std::vector<uint32_t> Pixels() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (renderer_) {
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(width) * 4);
      }
    }
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
};

const char* Named(Way way) {
  return way == Way::Renderer ? "renderer" : "surface";
}

const std::vector<std::string> LongDisplay = {"Paused  r80  1.14 s  1x", "sharp  4:3", "",
                                              "F1               this help"};
const std::vector<std::string> ShortDisplay = {"Playing"};

TEST_F(OffscreenVideo, WhatIsShownDependsOnTheLastStateAlone) {
  const IndexedPicture graphics = Picture({320, 200}, 1);
  const IndexedPicture text = Picture({720, 400}, 2);
  const View views[] = {{Scaling::Sharp, Aspect::Monitor, false},
                        {Scaling::Integer, Aspect::Square, false},
                        {Scaling::Nearest, Aspect::Monitor, true},
                        {Scaling::Linear, Aspect::Square, false}};
  for (const Way way : {Way::Renderer, Way::Surface}) {
    for (const View& view : views) {
      const std::string label = std::string(Named(way)) + " " + ScalingName(view.scaling) + " " +
                                AspectName(view.aspect) + (view.crt ? " crt" : "");
      Shown afresh(way, {960, 720}, view);
      ASSERT_TRUE(afresh) << label << ": " << SDL_GetError();
      afresh->Show(Moved(graphics));
      afresh->SetOverlay(ShortDisplay);

      // A display that shrinks and goes, another picture and another view in between.
      Shown changed(way, {960, 720}, {});
      changed->Show(graphics);
      changed->SetOverlay(LongDisplay);
      changed->SetView({Scaling::Linear, Aspect::Monitor, !view.crt});
      changed->Show(text);
      changed->SetOverlay({});
      changed->SetView(view);
      changed->Show(graphics);
      changed->SetOverlay(LongDisplay);
      changed->SetOverlay(ShortDisplay);
      changed->Show(Moved(graphics));
      EXPECT_TRUE(changed.Pixels() == afresh.Pixels()) << label;

      // The renderer's textures lost and made again.
      changed->Reset();
      EXPECT_TRUE(changed.Pixels() == afresh.Pixels()) << label << ", reset";
      EXPECT_EQ(changed->ShownAs(), afresh->ShownAs()) << label;
    }
  }
}

TEST_F(OffscreenVideo, AtWholeFactorsBothWaysShowTheSame) {
  const struct {
    IndexedPicture picture;
    Size window;
    Scaling scaling;
  } cases[] = {
      {Picture({320, 200}, 3), {1600, 1200}, Scaling::Integer},  // 5x6
      {Picture({320, 200}, 4), {1600, 1200}, Scaling::Nearest},
      {Picture({720, 400}, 5), {1440, 1080}, Scaling::Integer},  // 2x2, not 4:3
      {Picture({320, 200}, 6), {960, 720}, Scaling::Integer},    // 3x3 with black around
  };
  for (const auto& c : cases) {
    const std::string label = std::to_string(c.picture.width) + " in " +
                              std::to_string(c.window.width) + " " + ScalingName(c.scaling);
    Shown rendered(Way::Renderer, c.window, {c.scaling, Aspect::Monitor, false});
    Shown drawn(Way::Surface, c.window, {c.scaling, Aspect::Monitor, false});
    ASSERT_TRUE(rendered && drawn) << label << ": " << SDL_GetError();
    for (Shown* shown : {&rendered, &drawn}) {
      (*shown)->Show(c.picture);
      (*shown)->SetOverlay(LongDisplay);
    }
    EXPECT_TRUE(rendered.Pixels() == drawn.Pixels()) << label;
    EXPECT_EQ(rendered->ShownAs(), drawn->ShownAs()) << label;
  }
}

}  // namespace
}  // namespace pc::window

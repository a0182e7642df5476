// The picture drawn on the processor, for windows without a graphics processor (software
// OpenGL as under Xvfb, or no renderer at all): the PictureScaler (or the CrtLook) writes it
// straight into the window's surface, which costs a small part of what a software renderer
// spends on the same filter, and only the rows that changed go to the screen.
#pragma once

#include <SDL.h>

#include <vector>

#include "window/crt_look.h"
#include "window/picture_scaler.h"
#include "window/presenter.h"

namespace pc::window {

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window, View view = {});

 private:
  void Draw(Change change) override;
  Size OutputSize() const override;
  void DrawOverlay(SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  PictureScaler scaler_;
  CrtLook crt_;
  Size surfaceSize_{};
  Rect surfaceBox_{};
  std::vector<SDL_Rect> changedRects_;
};

}  // namespace pc::window

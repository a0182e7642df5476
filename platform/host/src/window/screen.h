// The picture in the window, drawn one of two ways. With a graphics processor (an
// accelerated renderer): the picture goes up as a texture of its own size, is enlarged by
// whole factors with nearest-neighbour sampling into a second texture and filtered linearly
// from there into the 4:3 letterbox, shown at the display's refresh. Without one (software
// OpenGL as under Xvfb, or no renderer at all): the SharpScaler writes the same picture
// straight into the window's surface, which costs a small part of what a software renderer
// spends on the same filter.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/display.h"
#include "window/scaling.h"
#include "window/sharp_scaler.h"

namespace pc::window {

class Screen {
 public:
  // `renderer` null: draw into the window's surface.
  Screen(SDL_Window* window, SDL_Renderer* renderer);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Shows a new picture (nothing to do when it is the one shown).
  void Show(const IndexedPicture& picture);
  // Shows the last picture again: the window was resized, uncovered or toggled.
  void Refresh();
  // The renderer lost its textures: build them anew from the last picture.
  void Reset();

 private:
  void Upload();
  void PresentRendered();
  void PresentOnSurface(bool whole);
  SDL_Texture* Texture(SDL_Texture*& texture, Size& size, Size wanted, int access,
                       SDL_ScaleMode scaleMode);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targetsSupported_ = false;
  IndexedPicture last_{};
  SDL_Texture* picture_ = nullptr;
  Size pictureSize_{};
  SDL_Texture* scaled_ = nullptr;
  Size scaledSize_{};
  SharpScaler scaler_;
  Size surfaceSize_{};
  std::vector<SDL_Rect> changedRects_;
};

}  // namespace pc::window

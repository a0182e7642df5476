// The picture in the window, drawn one of two ways. With a graphics processor (an
// accelerated renderer): the picture goes up as a texture of its own size; sharp scaling
// enlarges it by whole factors with nearest-neighbour sampling into a second texture and
// filters it linearly from there into its rectangle, the other choices take the renderer's
// nearest or linear filter straight to theirs, and the CRT look is drawn on the processor
// into a texture of the rectangle's size. Without one (software OpenGL as under Xvfb, or no
// renderer at all): the PictureScaler (or the CrtLook) writes the picture straight into the
// window's surface, which costs a small part of what a software renderer spends on the same
// filter. The viewer's display goes on top, in the window only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/display.h"
#include "window/crt_look.h"
#include "window/overlay.h"
#include "window/picture_scaler.h"
#include "window/scaling.h"

namespace pc::window {

// How the picture is shown.
struct View {
  Scaling scaling = Scaling::Sharp;
  Aspect aspect = Aspect::Monitor;
  bool crt = false;
  bool operator==(const View&) const = default;
};

class Screen {
 public:
  // `renderer` null: draw into the window's surface.
  Screen(SDL_Window* window, SDL_Renderer* renderer, View view = {});
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Shows a new picture (nothing to do when it is the one shown).
  void Show(const IndexedPicture& picture);
  // Shows the last picture again: the window was resized, uncovered or toggled.
  void Refresh();
  // The renderer lost its textures: build them anew from the last picture.
  void Reset();

  void SetView(const View& view);
  const View& view() const { return view_; }
  // How the last picture is shown, in the viewer's words (scaling.h's ShownAs).
  std::string ShownAs() const {
    return window::ShownAs({last_.width, last_.height}, OutputSize(), view_.scaling, view_.aspect);
  }
  // The display's lines over the picture (none: no display).
  void SetOverlay(const std::vector<std::string>& lines);

 private:
  Size OutputSize() const;
  void Upload();
  void PresentRendered();
  void PresentOnSurface(bool whole);
  void DrawOverlayOnSurface(SDL_Surface* surface);
  SDL_Texture* Texture(SDL_Texture*& texture, Size& size, Size wanted, int access,
                       SDL_ScaleMode scaleMode);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targetsSupported_ = false;
  View view_{};
  IndexedPicture last_{};
  SDL_Texture* picture_ = nullptr;
  Size pictureSize_{};
  SDL_Texture* scaled_ = nullptr;
  Size scaledSize_{};
  SDL_Texture* crtTexture_ = nullptr;
  Size crtSize_{};
  SDL_Texture* overlayTexture_ = nullptr;
  Size overlayTextureSize_{};
  PictureScaler scaler_;
  CrtLook crt_;
  std::vector<uint32_t> crtPixels_;
  std::vector<std::string> overlayLines_;
  OverlayImage overlay_{};
  int overlayScale_ = 0;
  Size surfaceSize_{};
  Rect surfaceBox_{};
  std::vector<SDL_Rect> changedRects_;
};

}  // namespace pc::window

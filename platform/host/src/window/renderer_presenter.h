// The picture drawn by a graphics processor (an accelerated renderer): it goes up as a
// texture of its own size; sharp scaling enlarges it by whole factors with nearest-neighbour
// sampling into a second texture and filters it linearly from there into its rectangle, the
// other choices take the renderer's nearest or linear filter straight to theirs, and the CRT
// look is drawn on the processor into a texture of the rectangle's size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "window/crt_look.h"
#include "window/presenter.h"

namespace pc::window {

class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(SDL_Renderer* renderer, View view = {});
  ~RendererPresenter() override;

  void Reset() override;

 private:
  void Draw(Change change) override;
  Size OutputSize() const override;
  void Upload();
  SDL_Texture* Texture(SDL_Texture*& texture, Size& size, Size wanted, int access,
                       SDL_ScaleMode scaleMode);
  void DestroyTextures();

  SDL_Renderer* renderer_ = nullptr;
  bool targetsSupported_ = false;
  SDL_Texture* picture_ = nullptr;
  Size pictureSize_{};
  SDL_Texture* scaled_ = nullptr;
  Size scaledSize_{};
  SDL_Texture* crtTexture_ = nullptr;
  Size crtSize_{};
  SDL_Texture* overlayTexture_ = nullptr;
  Size overlayTextureSize_{};
  CrtLook crt_;
};

}  // namespace pc::window

/*
 * Draws each frame from scratch through an SDL renderer: black, the picture, the display on top,
 * then present. Pixels are uploaded only for Change::Picture; the other changes reuse the picture
 * texture already there. Texture() keeps four textures with their sizes and remakes one only when
 * the wanted size differs, while Reset drops them all and uploads anew. The renderer is used but
 * not destroyed here.
 */
#include "window/renderer_presenter.h"

#include "window/pixels.h"
#include "window/sdl_rect.h"

namespace pc::window {

RendererPresenter::RendererPresenter(SDL_Renderer* renderer, View view)
    : Presenter(view),
      renderer_(renderer),
      targetsSupported_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

RendererPresenter::~RendererPresenter() {
  DestroyTextures();
}

void RendererPresenter::DestroyTextures() {
  for (SDL_Texture** texture : {&picture_, &scaled_, &crtTexture_, &overlayTexture_}) {
    if (*texture) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  // Draw places the picture by pictureSize_, so the sizes must not outlive their textures; for 0x0
  // PictureRect returns an empty box.
  pictureSize_ = scaledSize_ = crtSize_ = overlayTextureSize_ = {};
}

void RendererPresenter::Reset() {
  DestroyTextures();
  // Change::Picture rather than Whole, because only that uploads the picture again after its
  // texture was dropped.
  Draw(Change::Picture);
}

Size RendererPresenter::OutputSize() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {width, height};
}

// Access and scale mode are applied only at creation, so each slot must be asked for with the same
// ones every time. A failed creation leaves null and 0x0 in the caller's slot, and the next call
// tries again.
SDL_Texture* RendererPresenter::Texture(SDL_Texture*& texture, Size& size, Size wanted, int access,
                                        SDL_ScaleMode scaleMode) {
  if (texture && size == wanted) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, wanted.width, wanted.height);
  size = texture ? wanted : Size{};
  if (texture) SDL_SetTextureScaleMode(texture, scaleMode);
  return texture;
}

void RendererPresenter::Upload() {
  const IndexedPicture& last = picture();
  if (last.width == 0) return;
  SDL_Texture* texture = Texture(picture_, pictureSize_, {last.width, last.height},
                                 SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  // SDL gives the pitch in bytes; ConvertPicture counts in 4-byte pixels.
  ConvertPicture(last, static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture);
}

void RendererPresenter::Draw(Change change) {
  if (change == Change::Picture) Upload();
  const View& shown = view();
  const Size output = OutputSize();
  const Rect box = PictureRect(pictureSize_, output, shown.scaling, shown.aspect);
  const SDL_Rect destination = ToSdl(box);
  const bool visible = picture_ && box.width > 0 && box.height > 0;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (visible && shown.crt) {
    SDL_Texture* texture = Texture(crtTexture_, crtSize_, {box.width, box.height},
                                   SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      crt_.Draw(picture(), {box.width, box.height}, static_cast<uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer_, texture, nullptr, &destination);
    }
  } else if (visible && shown.scaling == Scaling::Sharp) {
    // Whole factors first, into a texture of their own, unless they fill the box already.
    const Size scaled = IntegerScaledSize(pictureSize_, {box.width, box.height});
    const bool exact = scaled == Size{box.width, box.height};
    SDL_Texture* intermediate = nullptr;
    if (!exact && targetsSupported_) {
      intermediate =
          Texture(scaled_, scaledSize_, scaled, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
      if (intermediate && (SDL_SetRenderTarget(renderer_, intermediate) != 0 ||
                           SDL_RenderCopy(renderer_, picture_, nullptr, nullptr) != 0)) {
        intermediate = nullptr;
      }
      // Drawing must go back to the window whether or not the copy worked, or the later copies
      // would land in the texture.
      SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (intermediate) {
      SDL_RenderCopy(renderer_, intermediate, nullptr, &destination);
    } else {
      // Without a texture to draw into, the renderer's own filter has to do.
      SDL_SetTextureScaleMode(picture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, picture_, nullptr, &destination);
      // Nearest is put back because the next copy into the intermediate texture relies on it, and
      // Texture() sets the mode only at creation.
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    }
  } else if (visible) {
    SDL_SetTextureScaleMode(
        picture_, shown.scaling == Scaling::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, picture_, nullptr, &destination);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  }

  Rect place;
  if (const OverlayImage* overlay = Overlay(output, place)) {
    SDL_Texture* texture = Texture(overlayTexture_, overlayTextureSize_, overlay->size,
                                   SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, overlay->pixels.data(), overlay->size.width * 4);
      // The source takes its size from the place, so an image larger than its place is cut off at
      // the right and bottom.
      const SDL_Rect source{0, 0, place.width, place.height};
      const SDL_Rect target = ToSdl(place);
      SDL_RenderCopy(renderer_, texture, &source, &target);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace pc::window

#include "window/screen.h"

#include <vector>

#include "window/pixels.h"

namespace pc::window {
namespace {

bool SamePicture(const IndexedPicture& a, const IndexedPicture& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
         std::equal(a.palette.bytes(), a.palette.bytes() + PaletteBytes, b.palette.bytes());
}

}  // namespace

Screen::Screen(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window),
      renderer_(renderer),
      targetsSupported_(renderer && SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

Screen::~Screen() {
  if (picture_) SDL_DestroyTexture(picture_);
  if (scaled_) SDL_DestroyTexture(scaled_);
}

void Screen::Show(const IndexedPicture& picture) {
  if (SamePicture(picture, last_)) return;
  last_.width = picture.width;
  last_.height = picture.height;
  last_.pixels.assign(picture.pixels.begin(), picture.pixels.end());
  last_.palette = picture.palette;
  if (renderer_) {
    Upload();
    PresentRendered();
  } else {
    PresentOnSurface(false);
  }
}

void Screen::Refresh() {
  if (renderer_) {
    PresentRendered();
  } else {
    PresentOnSurface(true);
  }
}

void Screen::Reset() {
  for (SDL_Texture** texture : {&picture_, &scaled_}) {
    if (*texture) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  pictureSize_ = scaledSize_ = {};
  if (renderer_) Upload();
  Refresh();
}

SDL_Texture* Screen::Texture(SDL_Texture*& texture, Size& size, Size wanted, int access,
                             SDL_ScaleMode scaleMode) {
  if (texture && size == wanted) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, wanted.width, wanted.height);
  size = texture ? wanted : Size{};
  if (texture) SDL_SetTextureScaleMode(texture, scaleMode);
  return texture;
}

void Screen::Upload() {
  if (last_.width == 0) return;
  SDL_Texture* texture = Texture(picture_, pictureSize_, {last_.width, last_.height},
                                 SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  ConvertPicture(last_, static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture);
}

void Screen::PresentRendered() {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Rect box = LetterboxRect({outputWidth, outputHeight});
  const SDL_Rect destination{box.x, box.y, box.width, box.height};
  const bool visible = picture_ && box.width > 0 && box.height > 0;

  // Whole factors first, into a texture of their own, unless they fill the box already.
  const Size scaled = visible ? IntegerScaledSize(pictureSize_, {box.width, box.height}) : Size{};
  const bool exact = scaled == Size{box.width, box.height};
  SDL_Texture* intermediate = nullptr;
  if (visible && !exact && targetsSupported_) {
    intermediate =
        Texture(scaled_, scaledSize_, scaled, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
    if (intermediate && (SDL_SetRenderTarget(renderer_, intermediate) != 0 ||
                         SDL_RenderCopy(renderer_, picture_, nullptr, nullptr) != 0)) {
      intermediate = nullptr;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
  }

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (intermediate) {
    SDL_RenderCopy(renderer_, intermediate, nullptr, &destination);
  } else if (visible) {
    // Without a texture to draw into, the renderer's own filter has to do.
    SDL_SetTextureScaleMode(picture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, picture_, nullptr, &destination);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  }
  SDL_RenderPresent(renderer_);
}

void Screen::PresentOnSurface(bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Size size{surface->w, surface->h};
  if (!(size == surfaceSize_)) {
    // A new surface (the window changed size): its bars are black once and for all.
    surfaceSize_ = size;
    whole = true;
  }
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

  const Rect box = LetterboxRect(size);
  changedRects_.clear();
  if (last_.width > 0 && box.width > 0 && box.height > 0) {
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
      auto* pixels = static_cast<uint32_t*>(surface->pixels);
      const int pitch = surface->pitch / 4;
      // The surface keeps what was drawn last: only the rows that changed are drawn again.
      for (const RowSpan& rows : scaler_.Scale(last_, {box.width, box.height},
                                               pixels + box.y * pitch + box.x, pitch, whole)) {
        changedRects_.push_back({box.x, box.y + rows.first, box.width, rows.end - rows.first});
      }
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
      // A surface of another layout: scale aside, then let SDL convert.
      std::vector<uint32_t> scaled(static_cast<size_t>(box.width) *
                                   static_cast<size_t>(box.height));
      scaler_.Scale(last_, {box.width, box.height}, scaled.data(), box.width);
      SDL_Surface* aside = SDL_CreateRGBSurfaceWithFormatFrom(
          scaled.data(), box.width, box.height, 32, box.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (aside) {
        SDL_Rect destination{box.x, box.y, box.width, box.height};
        SDL_BlitSurface(aside, nullptr, surface, &destination);
        SDL_FreeSurface(aside);
      }
      changedRects_.push_back({box.x, box.y, box.width, box.height});
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changedRects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(),
                                 static_cast<int>(changedRects_.size()));
  }
}

}  // namespace pc::window

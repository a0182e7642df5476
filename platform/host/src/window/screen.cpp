/*
 * Shows the picture with the viewer's display over it, along one of two paths chosen by whether a
 * renderer was given. PresentRendered redraws the full frame from textures; PresentOnSurface
 * writes into the window's surface and updates only the changed rectangles where it can. Show,
 * SetView and SetOverlay return early when nothing changed, and otherwise store the new state
 * before presenting it. last_ holds the picture for later redraws, and overlay_ is kept with the
 * scale it was rendered at, to be rendered again when the output needs another.
 */
#include "window/screen.h"

#include <cstring>
#include <vector>

#include "window/pixels.h"

namespace pc::window {
namespace {

bool SamePicture(const IndexedPicture& a, const IndexedPicture& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
         std::equal(a.palette.bytes(), a.palette.bytes() + PaletteBytes, b.palette.bytes());
}

SDL_Rect ToSdl(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

// A null renderer selects the surface path; the short circuit then skips the question about render
// targets.
Screen::Screen(SDL_Window* window, SDL_Renderer* renderer, View view)
    : window_(window),
      renderer_(renderer),
      targetsSupported_(renderer && SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      view_(view) {}

// The textures belong to this object, while the window and the renderer are left alone. The
// renderer must still exist here, since destroying it frees its textures as well.
Screen::~Screen() {
  for (SDL_Texture* texture : {picture_, scaled_, crtTexture_, overlayTexture_}) {
    if (texture) SDL_DestroyTexture(texture);
  }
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
    // Passing false lets unchanged rows stay; PresentOnSurface turns it into a full redraw itself
    // when the size or the picture's place changed.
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
  for (SDL_Texture** texture : {&picture_, &scaled_, &crtTexture_, &overlayTexture_}) {
    if (*texture) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  pictureSize_ = scaledSize_ = crtSize_ = overlayTextureSize_ = {};
  if (renderer_) Upload();
  Refresh();
}

void Screen::SetView(const View& view) {
  if (view == view_) return;
  view_ = view;
  Refresh();
}

Size Screen::OutputSize() const {
  int width = 0;
  int height = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  } else {
    SDL_GetWindowSizeInPixels(window_, &width, &height);
  }
  return {width, height};
}

void Screen::SetOverlay(const std::vector<std::string>& lines) {
  if (lines == overlayLines_) return;
  overlayLines_ = lines;
  // Kept to tell whether the new image has the size of the old one; if so, the surface path can
  // simply draw over it.
  const Size before = overlay_.size;
  overlayScale_ = OverlayScale(OutputSize());
  overlay_ = RenderOverlay(overlayLines_, overlayScale_);
  if (renderer_) {
    PresentRendered();
  } else {
    // Where the display shrank or went, the picture shows again.
    PresentOnSurface(!(overlay_.size == before) || lines.empty());
  }
}

// Returns the slot's texture, remade only when the wanted size differs. The caller's pointer and
// size change together; on failure they become null and 0x0, so the next call tries again. Access
// and scale mode count only at creation, so a slot must be asked for with the same ones each time.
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

// Draws everything even when only the display changed, because SDL does not promise that the back
// buffer keeps its contents after a present. The display is copied last so that it lies over the
// picture.
void Screen::PresentRendered() {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Size output{outputWidth, outputHeight};
  const Rect box = PictureRect(pictureSize_, output, view_.scaling, view_.aspect);
  const SDL_Rect destination = ToSdl(box);
  const bool visible = picture_ && box.width > 0 && box.height > 0;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (visible && view_.crt) {
    SDL_Texture* texture = Texture(crtTexture_, crtSize_, {box.width, box.height},
                                   SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      crt_.Draw(last_, {box.width, box.height}, static_cast<uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer_, texture, nullptr, &destination);
    }
  } else if (visible && view_.scaling == Scaling::Sharp) {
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
      // The window becomes the target again in either case, or the later copies would land in the
      // texture.
      SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (intermediate) {
      SDL_RenderCopy(renderer_, intermediate, nullptr, &destination);
    } else {
      // Without a texture to draw into, the renderer's own filter has to do.
      SDL_SetTextureScaleMode(picture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, picture_, nullptr, &destination);
      // Nearest is the resting mode: the next sharp frame enlarges picture_ into the intermediate
      // texture without setting it.
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    }
  } else if (visible) {
    SDL_SetTextureScaleMode(
        picture_, view_.scaling == Scaling::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, picture_, nullptr, &destination);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  }

  if (!overlayLines_.empty()) {
    const int scale = OverlayScale(output);
    if (scale != overlayScale_) {
      overlay_ = RenderOverlay(overlayLines_, scale);
      overlayScale_ = scale;
    }
    SDL_Texture* texture = Texture(overlayTexture_, overlayTextureSize_, overlay_.size,
                                   SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, overlay_.pixels.data(), overlay_.size.width * 4);
      const Rect place = OverlayPlace(overlay_.size, output);
      // A place smaller than the image shows the image's top left part at full size instead of
      // squeezing it all in.
      const SDL_Rect source{0, 0, place.width, place.height};
      const SDL_Rect target = ToSdl(place);
      SDL_RenderCopy(renderer_, texture, &source, &target);
    }
  }
  SDL_RenderPresent(renderer_);
}

// Copies the display straight into the surface's memory, so the caller must have locked the
// surface if it needs that and checked for one of the direct 32-bit formats. Each copied row is as
// wide as the place, but rows start overlay_.size.width apart in the image. The rectangle joins
// changedRects_, so this has to run before the window is updated.
void Screen::DrawOverlayOnSurface(SDL_Surface* surface) {
  if (overlayLines_.empty()) return;
  const Size size{surface->w, surface->h};
  const int scale = OverlayScale(size);
  if (scale != overlayScale_) {
    overlay_ = RenderOverlay(overlayLines_, scale);
    overlayScale_ = scale;
  }
  const Rect place = OverlayPlace(overlay_.size, size);
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  for (int y = 0; y < place.height; ++y) {
    std::memcpy(
        pixels + static_cast<std::ptrdiff_t>(place.y + y) * pitch + place.x,
        overlay_.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(overlay_.size.width),
        static_cast<size_t>(place.width) * sizeof(uint32_t));
  }
  changedRects_.push_back(ToSdl(place));
}

void Screen::PresentOnSurface(bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Size size{surface->w, surface->h};
  const Rect box = PictureRect({last_.width, last_.height}, size, view_.scaling, view_.aspect);
  if (!(size == surfaceSize_) || !(box == surfaceBox_)) {
    // A new surface (the window changed size) or a new place for the picture: the bars are
    // black once and for all.
    surfaceSize_ = size;
    surfaceBox_ = box;
    whole = true;
  }
  // The fill wipes the old picture too, which is why `whole` is also passed on to the scaler
  // below.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

  changedRects_.clear();
  const Uint32 format = surface->format->format;
  // Both layouts hold red, green and blue in the same bits of a 32-bit word, and RGB888 ignores
  // the top byte, so pixels can be written without conversion.
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (last_.width > 0 && box.width > 0 && box.height > 0) {
    if (direct) {
      auto* pixels = static_cast<uint32_t*>(surface->pixels);
      const int pitch = surface->pitch / 4;
      uint32_t* origin = pixels + box.y * pitch + box.x;
      if (view_.crt) {
        crt_.Draw(last_, {box.width, box.height}, origin, pitch);
        changedRects_.push_back(ToSdl(box));
      } else {
        // The surface keeps what was drawn last: only the rows that changed are drawn again.
        for (const RowSpan& rows :
             scaler_.Scale(last_, {box.width, box.height}, origin, pitch, whole, view_.scaling)) {
          // Spans count from the box's corner and exclude their end: rows 10 to 12 and columns 0
          // to 640 in a box at (160, 0) become a 640x2 rectangle at (160, 10).
          changedRects_.push_back({box.x + rows.left, box.y + rows.first, rows.right - rows.left,
                                   rows.end - rows.first});
        }
      }
    } else {
      // A surface of another layout: scale aside, then let SDL convert.
      std::vector<uint32_t> scaled(static_cast<size_t>(box.width) *
                                   static_cast<size_t>(box.height));
      if (view_.crt) {
        crt_.Draw(last_, {box.width, box.height}, scaled.data(), box.width);
      } else {
        // The buffer is new and holds nothing from the last frame, so a full redraw is asked for
        // whatever `whole` says.
        scaler_.Scale(last_, {box.width, box.height}, scaled.data(), box.width, true,
                      view_.scaling);
      }
      // The surface made here borrows the vector's memory, so it must be freed before the vector
      // goes; freeing it leaves the pixels alone.
      SDL_Surface* aside = SDL_CreateRGBSurfaceWithFormatFrom(
          scaled.data(), box.width, box.height, 32, box.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (aside) {
        SDL_Rect destination = ToSdl(box);
        SDL_BlitSurface(aside, nullptr, surface, &destination);
        SDL_FreeSurface(aside);
      }
      changedRects_.push_back(ToSdl(box));
    }
  }
  if (direct) DrawOverlayOnSurface(surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // After a fill the bars have changed too, so the full window is sent; otherwise only the listed
  // rectangles are, and nothing when the list is empty.
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changedRects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(),
                                 static_cast<int>(changedRects_.size()));
  }
}

}  // namespace pc::window

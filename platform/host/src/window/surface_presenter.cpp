/*
 * Draws the picture on the processor into the window's SDL surface. Draw fits the picture into a
 * box, scales it there directly or through a buffer that SDL converts, and lays the overlay on
 * top. Each step adds the rectangles it touched to a shared list, from which the end of Draw sends
 * the screen its update.
 */
#include "window/surface_presenter.h"

#include <cstddef>
#include <cstring>

#include "window/sdl_rect.h"

namespace pc::window {

SurfacePresenter::SurfacePresenter(SDL_Window* window, View view)
    : Presenter(view), window_(window) {}

Size SurfacePresenter::OutputSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return {width, height};
}

void SurfacePresenter::DrawOverlay(SDL_Surface* surface) {
  Rect place;
  const OverlayImage* overlay = Overlay({surface->w, surface->h}, place);
  if (!overlay) return;
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  // SDL counts the pitch in bytes, the pointer moves in pixels: 2560 bytes are 640 pixels. Rows
  // may be padded, so the width can't stand in for it.
  const int pitch = surface->pitch / 4;
  for (int y = 0; y < place.height; ++y) {
    std::memcpy(
        pixels + static_cast<std::ptrdiff_t>(place.y + y) * pitch + place.x,
        overlay->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(overlay->size.width),
        static_cast<size_t>(place.width) * sizeof(uint32_t));
  }
  changedRects_.push_back(ToSdl(place));
}

void SurfacePresenter::Draw(Change change) {
  bool whole = change == Change::Whole;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const IndexedPicture& last = picture();
  const View& shown = view();
  const Size size{surface->w, surface->h};
  const Rect box = PictureRect({last.width, last.height}, size, shown.scaling, shown.aspect);
  if (!(size == surfaceSize_) || !(box == surfaceBox_)) {
    // A new surface (the window changed size) or a new place for the picture: the bars are
    // black once and for all.
    surfaceSize_ = size;
    surfaceBox_ = box;
    whole = true;
  }
  // Black goes on before the picture, since it also wipes the box; `whole` then makes the scaler
  // draw every row again.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));

  changedRects_.clear();
  const Uint32 format = surface->format->format;
  // Both layouts keep red, green and blue in the same bits of a 32-bit word, so pixels can be
  // written without conversion.
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (last.width > 0 && box.width > 0 && box.height > 0) {
    if (direct) {
      auto* pixels = static_cast<uint32_t*>(surface->pixels);
      const int pitch = surface->pitch / 4;
      uint32_t* origin = pixels + box.y * pitch + box.x;
      if (shown.crt) {
        crt_.Draw(last, {box.width, box.height}, origin, pitch);
        changedRects_.push_back(ToSdl(box));
      } else {
        // The surface keeps what was drawn last: only the rows that changed are drawn again.
        for (const RowSpan& rows :
             scaler_.Scale(last, {box.width, box.height}, origin, pitch, whole, shown.scaling)) {
          // Spans count from the box's corner and their ends are exclusive: with the box at x 40,
          // left 10 and right 110 give x 50, width 100.
          changedRects_.push_back({box.x + rows.left, box.y + rows.first, rows.right - rows.left,
                                   rows.end - rows.first});
        }
      }
    } else {
      // A surface of another layout: scale aside, then let SDL convert.
      std::vector<uint32_t> scaled(static_cast<size_t>(box.width) *
                                   static_cast<size_t>(box.height));
      if (shown.crt) {
        crt_.Draw(last, {box.width, box.height}, scaled.data(), box.width);
      } else {
        // The buffer is new at each draw and holds nothing of the last one, so every row is asked
        // for.
        scaler_.Scale(last, {box.width, box.height}, scaled.data(), box.width, true, shown.scaling);
      }
      SDL_Surface* aside = SDL_CreateRGBSurfaceWithFormatFrom(
          scaled.data(), box.width, box.height, 32, box.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (aside) {
        SDL_Rect destination = ToSdl(box);
        SDL_BlitSurface(aside, nullptr, surface, &destination);
        // `aside` only borrows the pixels of `scaled`, so it is freed while the buffer still
        // exists.
        SDL_FreeSurface(aside);
      }
      changedRects_.push_back(ToSdl(box));
    }
  }
  // The overlay is copied as raw 32-bit words, which only the direct layouts can take.
  if (direct) DrawOverlay(surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // The black fill is in no rectangle, so a whole draw sends the full window; with nothing
  // changed, nothing is sent.
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changedRects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(),
                                 static_cast<int>(changedRects_.size()));
  }
}

}  // namespace pc::window

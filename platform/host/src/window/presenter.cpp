/*
 * Decides when the window is drawn again and how much of it. Show, SetView and SetOverlay each
 * compare their input with the kept state, return when nothing changed, and otherwise store it
 * before calling the subclass's Draw, which reads it back through picture(), view() and Overlay().
 * The fitted display image is kept together with the output size it was made for.
 */
#include "window/presenter.h"

#include <algorithm>

namespace pc::window {
namespace {

using player::FitOverlay;
using player::OverlayPlace;

bool SamePicture(const IndexedPicture& a, const IndexedPicture& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
         std::equal(a.palette.bytes(), a.palette.bytes() + PaletteBytes, b.palette.bytes());
}

}  // namespace

void Presenter::Show(const IndexedPicture& picture) {
  if (SamePicture(picture, last_)) return;
  last_.width = picture.width;
  last_.height = picture.height;
  last_.pixels.assign(picture.pixels.begin(), picture.pixels.end());
  last_.palette = picture.palette;
  Draw(Change::Picture);
}

void Presenter::SetView(const View& view) {
  if (view == view_) return;
  view_ = view;
  Refresh();
}

void Presenter::SetOverlay(const std::vector<std::string>& lines, player::OverlayCorner corner) {
  if (lines == overlayLines_ && corner == overlayCorner_) return;
  // Worked out before the corner is overwritten: a display of the same size in another corner
  // uncovers its old place.
  const bool moved = corner != overlayCorner_;
  overlayLines_ = lines;
  overlayCorner_ = corner;
  const Size before = overlay_.size;
  overlayOutput_ = OutputSize();
  overlay_ = FitOverlay(overlayLines_, overlayOutput_);
  // Where the display shrank, moved or went, the picture shows again.
  Draw(overlay_.size == before && !moved && !lines.empty() ? Change::Overlay : Change::Whole);
}

const OverlayImage* Presenter::Overlay(Size output, Rect& place) {
  if (overlayLines_.empty()) return nullptr;
  // The output may have changed size since SetOverlay; only then is the image fitted again.
  if (!(output == overlayOutput_)) {
    overlay_ = FitOverlay(overlayLines_, output);
    overlayOutput_ = output;
  }
  if (overlay_.size.width == 0) return nullptr;
  place = OverlayPlace(overlay_.size, output, overlayCorner_);
  return &overlay_;
}

}  // namespace pc::window

#include "window/presenter.h"

#include <algorithm>

namespace pc::window {
namespace {

using player::OverlayPlace;
using player::OverlayScale;
using player::RenderOverlay;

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

void Presenter::SetOverlay(const std::vector<std::string>& lines) {
  if (lines == overlayLines_) return;
  overlayLines_ = lines;
  const Size before = overlay_.size;
  overlayScale_ = OverlayScale(OutputSize());
  overlay_ = RenderOverlay(overlayLines_, overlayScale_);
  // Where the display shrank or went, the picture shows again.
  Draw(overlay_.size == before && !lines.empty() ? Change::Overlay : Change::Whole);
}

const OverlayImage* Presenter::Overlay(Size output, Rect& place) {
  if (overlayLines_.empty()) return nullptr;
  const int scale = OverlayScale(output);
  if (scale != overlayScale_) {
    overlay_ = RenderOverlay(overlayLines_, scale);
    overlayScale_ = scale;
  }
  place = OverlayPlace(overlay_.size, output);
  return &overlay_;
}

}  // namespace pc::window

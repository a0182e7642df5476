#include "page_picture.h"

#include <algorithm>

#include "platform/core/dac_colours.h"
#include "platform/machine/pc_hardware.h"
#include "platform/services.h"

namespace pc::web {
namespace {

bool SameBlink(uint64_t a, uint64_t b) {
  return CursorVisible(a) == CursorVisible(b) && BlinkOn(a) == BlinkOn(b);
}

}  // namespace

void PagePicture::Show(const DisplayState& display, uint64_t retrace) {
  display_ = display;
  shown_ = true;
  Draw(retrace);
}

void PagePicture::Follow(uint64_t retrace) {
  if (!shown_ || retrace <= retrace_ || display_.mode == VideoModeGraphics) return;
  if (!SameBlink(retrace, retrace_)) Draw(retrace);
}

void PagePicture::Draw(uint64_t retrace) {
  retrace_ = retrace;
  RenderPicture(display_, retrace, picture_);
  // RGBA in memory order, as the canvas takes it.
  const auto colours = ColourTable<PixelOrder::RgbaBytes>(picture_.palette);
  rgba_.resize(picture_.pixels.size());
  std::transform(picture_.pixels.begin(), picture_.pixels.end(), rgba_.begin(),
                 [&colours](uint8_t index) { return colours[index]; });
  fresh_ = true;
}

bool PagePicture::TakeFresh() {
  if (!fresh_) return false;
  fresh_ = false;
  ChangedRects(picture_, taken_, changes_);
  if (changes_.empty()) return false;
  taken_ = picture_;
  return true;
}

}  // namespace pc::web

/*
 * Show converts each picture to canvas colours at once, while TakeFresh compares only the newest
 * with the one taken last, so pictures replaced in between are never compared.
 */
#include "page_picture.h"

#include <algorithm>

#include "platform/core/dac_colours.h"

namespace pc::web {

void PagePicture::Show(const IndexedPicture& picture) {
  picture_ = picture;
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
  // The same picture shown again needs no drawing, and taken_ still matches it.
  if (changes_.empty()) return false;
  taken_ = picture_;
  return true;
}

}  // namespace pc::web

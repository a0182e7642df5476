/*
 * Makes the display's image only on demand: SetLines notes a change, and Take draws again if the
 * lines, the corner or the output size differ from last time.
 */
#include "page_overlay.h"

namespace pc::web {

void PageOverlay::SetLines(const std::vector<std::string>& lines, player::OverlayCorner corner) {
  if (lines == lines_ && corner == corner_) return;
  lines_ = lines;
  corner_ = corner;
  changed_ = true;
}

bool PageOverlay::Take(player::Size output) {
  if (!changed_ && output == output_) return false;
  changed_ = false;
  output_ = output;
  const player::OverlayImage image = player::FitOverlay(lines_, output);
  size_ = image.size;
  place_ = player::OverlayPlace(image.size, output, corner_);
  // 0xAARRGGBB as the bytes R, G, B, A in memory.
  rgba_.resize(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t argb = image.pixels[i];
    // Alpha and green stay while red and blue change places: 0xFF112233 becomes 0xFF332211.
    rgba_[i] = (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
  }
  return true;
}

}  // namespace pc::web

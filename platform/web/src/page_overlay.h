// The viewer's on-screen display on the page: the player's image of its lines (the window's
// own), in RGBA for a canvas of its own that the page lays over the picture, never into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/player/overlay.h"

namespace pc::web {

class PageOverlay {
 public:
  void SetLines(const std::vector<std::string>& lines, player::OverlayCorner corner);
  // The image for a picture shown `output` device pixels large, and where it goes on it;
  // false when the page has it already.
  bool Take(player::Size output);

  // The image taken last (empty when there is no display), its pixels in RGBA, and where
  // it goes on the picture (cut to the picture's size).
  const player::Size& size() const { return size_; }
  const player::Rect& place() const { return place_; }
  const std::vector<uint32_t>& rgba() const { return rgba_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  player::OverlayCorner corner_ = player::OverlayCorner::TopLeft;
  bool changed_ = false;
  player::Size output_{};
  player::Size size_{};
  player::Rect place_{};
  std::vector<uint32_t> rgba_;
};

}  // namespace pc::web

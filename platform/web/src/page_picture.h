// The picture the page shows: the machine's picture drawn through the DAC into the RGBA
// pixels the canvas takes, whether the canvas has it yet and where it differs from what the
// canvas has (the page draws only that again).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/display.h"
#include "platform/core/picture_changes.h"

namespace pc::web {

class PagePicture {
 public:
  void Show(const IndexedPicture& picture);
  // True once when there is a picture the page has not taken yet, which differs from the one
  // it took before (then rgba() holds it, and changes() where it differs).
  bool TakeFresh();

  const IndexedPicture& picture() const { return picture_; }
  const std::vector<uint32_t>& rgba() const { return rgba_; }
  const std::vector<PictureRect>& changes() const { return changes_; }

 private:
  bool fresh_ = false;
  IndexedPicture picture_{};
  IndexedPicture taken_{};  // the picture the page took last
  std::vector<PictureRect> changes_;
  std::vector<uint32_t> rgba_;
};

}  // namespace pc::web

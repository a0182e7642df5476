// The picture the page shows: a display drawn through the DAC into the RGBA pixels the
// canvas takes, whether the canvas has it yet and where it differs from what the canvas has
// (the page draws only that again). A text screen changes by itself when it blinks, so the
// same display is drawn again at a later retrace when its blinking differs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/display.h"
#include "platform/core/picture_changes.h"

namespace pc::web {

class PagePicture {
 public:
  // What the monitor shows at `retrace`.
  void Show(const DisplayState& display, uint64_t retrace);
  // The display shown, at a later retrace: drawn again when the text screen blinks by then.
  void Follow(uint64_t retrace);
  // True once when there is a picture the page has not taken yet, which differs from the one
  // it took before (then rgba() holds it, and changes() where it differs).
  bool TakeFresh();

  const IndexedPicture& picture() const { return picture_; }
  const std::vector<uint32_t>& rgba() const { return rgba_; }
  const std::vector<PictureRect>& changes() const { return changes_; }
  uint64_t retrace() const { return retrace_; }
  bool shown() const { return shown_; }

 private:
  void Draw(uint64_t retrace);

  DisplayState display_{};
  uint64_t retrace_ = 0;
  bool shown_ = false;
  bool fresh_ = false;
  IndexedPicture picture_{};
  IndexedPicture taken_{};  // the picture the page took last
  std::vector<PictureRect> changes_;
  std::vector<uint32_t> rgba_;
};

}  // namespace pc::web

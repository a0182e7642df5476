#include "window/scaling.h"

#include <algorithm>

namespace pc::window {

Rect LetterboxRect(Size output) {
  Rect rect;
  if (output.width * 3 > output.height * 4) {
    rect.height = output.height;
    rect.width = output.height * 4 / 3;
  } else {
    rect.width = output.width;
    rect.height = output.width * 3 / 4;
  }
  rect.x = (output.width - rect.width) / 2;
  rect.y = (output.height - rect.height) / 2;
  return rect;
}

Size IntegerScaledSize(Size picture, Size target) {
  const int factorX = std::max(1, target.width / picture.width);
  const int factorY = std::max(1, target.height / picture.height);
  return {picture.width * factorX, picture.height * factorY};
}

Size InitialWindowSize(int scale, Size desktop) {
  if (scale > 0) return {BaseWindowSize.width * scale, BaseWindowSize.height * scale};
  if (desktop.width <= 0 || desktop.height <= 0) return DefaultWindowSize;
  const Rect fit = LetterboxRect(desktop);
  if (fit.width >= DefaultWindowSize.width) return DefaultWindowSize;
  // Whole 4:3 units, so that the window itself is exactly 4:3.
  const int units = std::max(1, fit.width / 4);
  return {units * 4, units * 3};
}

}  // namespace pc::window

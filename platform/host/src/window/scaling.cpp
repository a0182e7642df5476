/*
 * Works out rectangles and enlargement factors without keeping any state. Fit finds the largest
 * centred rectangle of a given shape, and IntegerScaling the whole factors; PictureRect and
 * ShownAs both ask IntegerScaling, so that the words agree with what is drawn. InitialWindowSize
 * starts from LetterboxRect when no scale is asked for and the desktop's size is known.
 */
#include "window/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pc::window {

Rect LetterboxRect(Size output) {
  Rect rect;
  // Cross-multiplied to compare shapes without fractions: 1920x1080 gives 5760 > 4320, so the
  // height rules and the rectangle is 1440x1080 at x = 240.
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

namespace {

// The largest centred rectangle of shape `shapeWidth`:`shapeHeight` in `output`.
Rect Fit(Size output, int shapeWidth, int shapeHeight) {
  Rect rect;
  // The products are taken in 64 bits because the shape may be a picture's own width and height,
  // not just 4:3.
  if (int64_t{output.width} * shapeHeight > int64_t{output.height} * shapeWidth) {
    rect.height = output.height;
    rect.width = static_cast<int>(int64_t{output.height} * shapeWidth / shapeHeight);
  } else {
    rect.width = output.width;
    rect.height = static_cast<int>(int64_t{output.width} * shapeHeight / shapeWidth);
  }
  rect.x = (output.width - rect.width) / 2;
  rect.y = (output.height - rect.height) / 2;
  return rect;
}

}  // namespace

Scaling NextScaling(Scaling scaling) {
  switch (scaling) {
    case Scaling::Sharp:
      return Scaling::Integer;
    case Scaling::Integer:
      return Scaling::Nearest;
    case Scaling::Nearest:
      return Scaling::Linear;
    case Scaling::Linear:
      // Linear ends the cycle: leaving the switch returns Sharp again.
      break;
  }
  return Scaling::Sharp;
}

std::optional<IntegerFactors> IntegerScaling(Size picture, Size output, Aspect aspect) {
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  const int mostX = output.width / picture.width;
  const int mostY = output.height / picture.height;
  if (mostX < 1 || mostY < 1) return std::nullopt;
  if (aspect == Aspect::Square) {
    const int factor = std::min(mostX, mostY);
    return IntegerFactors{factor, factor, true, picture};
  }
  // x : y = 4 * height : 3 * width keeps 4:3; the smallest whole pair, then its multiples.
  const int common = std::gcd(4 * picture.height, 3 * picture.width);
  // For 320x200 the common divisor of 800 and 960 is 160, so the units are 5 and 6 and the
  // smallest exact size is 1600x1200.
  const int unitX = 4 * picture.height / common;
  const int unitY = 3 * picture.width / common;
  const Size smallest{picture.width * unitX, picture.height * unitY};
  // A 320x200 picture in 3840x2400 could grow 12 times on either axis, so min(12 / 5, 12 / 6) = 2
  // doubles the pair to 10x12.
  if (const int times = std::min(mostX / unitX, mostY / unitY); times >= 1) {
    return IntegerFactors{unitX * times, unitY * times, true, smallest};
  }
  // As high as fits, then as wide as comes nearest to 4:3.
  const double wanted = mostY * picture.height * 4.0 / (3.0 * picture.width);
  // For 320x200 in 1280x960 both limits are 4, too small for 5x6; wanted is 3200 / 960 = 3.33, so
  // the result is 3x4, or 960x800. The clamp keeps the rounded factor at 1 or more and within the
  // output's width.
  const int factorX = std::clamp(static_cast<int>(std::lround(wanted)), 1, mostX);
  return IntegerFactors{factorX, mostY, false, smallest};
}

Rect PictureRect(Size picture, Size output, Scaling scaling, Aspect aspect) {
  if (picture.width <= 0 || picture.height <= 0 || output.width <= 0 || output.height <= 0) {
    return {};
  }
  const bool square = aspect == Aspect::Square;
  const Rect fit = square ? Fit(output, picture.width, picture.height) : Fit(output, 4, 3);
  if (scaling != Scaling::Integer) return fit;
  const auto factors = IntegerScaling(picture, output, aspect);
  if (!factors) return fit;
  const int width = picture.width * factors->x;
  const int height = picture.height * factors->y;
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

std::string ShownAs(Size picture, Size output, Scaling scaling, Aspect aspect) {
  const std::string asked = std::string(ScalingName(scaling)) + "  " + AspectName(aspect);
  if (scaling != Scaling::Integer) return asked;
  const auto factors = IntegerScaling(picture, output, aspect);
  if (!factors || factors->exact) return asked;
  char shown[96];
  std::snprintf(shown, sizeof shown, "integer %dx%d %dx%d, not %s (that from %dx%d)", factors->x,
                factors->y, picture.width * factors->x, picture.height * factors->y,
                AspectName(aspect), factors->smallestExact.width, factors->smallestExact.height);
  return shown;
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

#include "star_field.h"

#include "platform/services.h"

void InitStars(StarFieldState& starField) {
  // Three draws per star in this order; star 0 is never shown, but its draws come first
  // and so fix where every other star stands.
  for (int i = 0; i < StarTableSize; ++i) {
    starField.starX[i] = static_cast<int16_t>(RandomBelow(320));
    starField.starY[i] = static_cast<int16_t>(30 + RandomBelow(140));
    starField.starSpeed[i] = static_cast<int16_t>(1 + RandomBelow(3));
  }
}

void UpdateStars(StarFieldState& starField, const FrameBuffers& buffers) {
  for (int i = 1; i <= ShownStars; ++i) {
    starField.starX[i] = static_cast<int16_t>(starField.starX[i] + starField.starSpeed[i]);
    if (starField.starX[i] >= 320)
      starField.starX[i] = static_cast<int16_t>(starField.starX[i] - 320);
    // 124 for the slow red stars, 114 and 104 for the faster, more orange ones.
    PutPixel(buffers, starField.starX[i], starField.starY[i],
             static_cast<uint8_t>(134 - 10 * starField.starSpeed[i]));
  }
}

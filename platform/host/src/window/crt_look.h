// The look of a VGA monitor, drawn on the processor: the picture as 400 lines of light (the
// VGA shows its 200 graphics rows twice each), darker between the lines where the window has
// room to show them; an aperture grille of red, green and blue stripes; and a little glow,
// the light of each line spreading into its neighbours. Every picture is drawn whole: the
// glow and the lines join rows that the picture keeps apart.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/display.h"
#include "window/scaling.h"

namespace pc::window {

class CrtLook {
 public:
  // Draws `picture`, through its palette, into `out` (`size`, rows `pitchPixels` apart).
  void Draw(const IndexedPicture& picture, Size size, uint32_t* out, int pitchPixels);

 private:
  void Prepare(Size picture, Size size);
  void ScaleAcross(const uint32_t* row, uint32_t* wide) const;

  Size picture_{};
  Size size_{};
  std::vector<uint16_t> columnFirst_;
  std::vector<uint16_t> columnWeight_;
  bool columnsBlend_ = false;
  std::vector<uint16_t> mask_;           // per output byte, in 1/128
  std::vector<uint16_t> rowSource_;      // per output row: the source row its line shows
  std::vector<uint16_t> rowBright_;      // per output row: the line's brightness there, in 1/256
  std::vector<uint32_t> sourceColours_;  // the picture through the palette
  std::vector<uint32_t> sourceBlur_;     // each of its rows blurred across
  std::vector<uint32_t> glowRow_;        // one row's glow, in the picture's pixels
  std::vector<uint32_t> wideRows_;       // each source row, scaled across
  std::vector<uint32_t> wideGlow_;       // each source row's glow, scaled across
};

}  // namespace pc::window

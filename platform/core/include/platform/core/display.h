// What the monitor shows: the display state a VGA holds (mode, video memory, text screen,
// DAC) and its rendering into an indexed picture whose palette is the DAC, the same for the
// window, the capture files and the recorder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/pc_hardware.h"
#include "platform/types.h"

namespace pc {

inline constexpr int TextCellWidth = 9;
inline constexpr int TextCellHeight = 16;
inline constexpr int TextPictureWidth = TextColumns * TextCellWidth;  // 720
inline constexpr int TextPictureHeight = TextRows * TextCellHeight;   // 400
inline constexpr uint8_t DefaultTextAttribute = 0x07;

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = DefaultTextAttribute;
};

struct TextScreen {
  std::array<TextCell, TextColumns * TextRows> cells{};
  int cursorRow = 0;
  int cursorColumn = 0;

  TextCell& at(int row, int column) {
    return cells[static_cast<size_t>(row * TextColumns + column)];
  }
  const TextCell& at(int row, int column) const {
    return cells[static_cast<size_t>(row * TextColumns + column)];
  }
};

struct DisplayState {
  uint8_t mode = 0x03;
  // Aligned to a cache line: the programs copy whole frames into it (bounce 64,000 bytes a
  // retrace), which after the mode's byte would start at an odd address.
  alignas(64) FrameBuffer video{};
  Palette dac{};
  TextScreen text{};
};

// A DAC component (0..63) as an 8-bit colour value, (v << 2) | (v >> 4), so that 63 becomes 255:
// how every picture file and every screen shows the DAC.
inline uint8_t WidenDacValue(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The DAC contents a mode set loads: the VGA's 256 default colours for mode 0x13, the 64 EGA
// colours (entries 0..63, the rest black) for the text mode.
Palette DefaultGraphicsPalette();
Palette DefaultTextPalette();

// Text colours 0..15 reach the DAC through the attribute controller's palette registers.
inline constexpr std::array<uint8_t, 16> AttributeMap = {0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};

// A picture in DAC indices: 320x200 in graphics mode, 720x400 (9x16 cells) in text mode.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  Palette palette{};
};

// Renders what the monitor shows at `retrace` (the retrace number drives the blinking).
void RenderPicture(const DisplayState& display, uint64_t retrace, IndexedPicture& out);

// The text screen as 25 lines of UTF-8 text (code page 437 shown as Unicode), all 80 columns.
std::array<std::string, TextRows> TextScreenLines(const TextScreen& text);

}  // namespace pc

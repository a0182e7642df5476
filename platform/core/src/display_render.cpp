// Renders the display state as the monitor shows it. Graphics mode is video memory as it
// stands; text mode draws each 9x16 cell from the 8x16 font, the ninth column blank except
// for the line-drawing codes 0xC0..0xDF, which repeat their eighth column so lines join.
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/display.h"

extern const unsigned char textFont8x16Glyphs[256 * 16];

namespace pc {
namespace {

constexpr int CursorFirstLine = 13;  // the mode-0x03 cursor: two scan lines near the cell bottom
constexpr int CursorLastLine = 14;

void RenderText(const TextScreen& text, uint64_t retrace, IndexedPicture& out) {
  const bool blinkOn = BlinkOn(retrace);
  for (int row = 0; row < TextRows; ++row) {
    for (int column = 0; column < TextColumns; ++column) {
      const TextCell cell = text.at(row, column);
      const uint8_t background = AttributeMap[(cell.attribute >> 4) & 0x07];
      uint8_t foreground = AttributeMap[cell.attribute & 0x0F];
      if ((cell.attribute & 0x80) != 0 && !blinkOn) foreground = background;
      const bool lineDrawing = cell.character >= 0xC0 && cell.character <= 0xDF;
      const unsigned char* glyph = textFont8x16Glyphs + cell.character * TextCellHeight;
      for (int line = 0; line < TextCellHeight; ++line) {
        const unsigned bits = glyph[line];
        uint8_t* pixel = out.pixels.data() +
                         static_cast<size_t>((row * TextCellHeight + line) * TextPictureWidth +
                                             column * TextCellWidth);
        for (int x = 0; x < 8; ++x) pixel[x] = (bits & (0x80u >> x)) ? foreground : background;
        pixel[8] = (lineDrawing && (bits & 1u)) ? foreground : background;
      }
    }
  }
  if (CursorVisible(retrace) && text.cursorRow >= 0 && text.cursorRow < TextRows &&
      text.cursorColumn >= 0 && text.cursorColumn < TextColumns) {
    const uint8_t colour =
        AttributeMap[text.at(text.cursorRow, text.cursorColumn).attribute & 0x0F];
    for (int line = CursorFirstLine; line <= CursorLastLine; ++line) {
      uint8_t* pixel =
          out.pixels.data() +
          static_cast<size_t>((text.cursorRow * TextCellHeight + line) * TextPictureWidth +
                              text.cursorColumn * TextCellWidth);
      std::memset(pixel, colour, TextCellWidth);
    }
  }
}

}  // namespace

void RenderPicture(const DisplayState& display, uint64_t retrace, IndexedPicture& out) {
  out.palette = display.dac;
  if (display.mode == 0x13) {
    out.width = ScreenWidth;
    out.height = ScreenHeight;
    out.pixels.assign(display.video.pixels, display.video.pixels + FrameBufferBytes);
    return;
  }
  out.width = TextPictureWidth;
  out.height = TextPictureHeight;
  out.pixels.resize(static_cast<size_t>(TextPictureWidth * TextPictureHeight));
  RenderText(display.text, retrace, out);
}

std::array<std::string, TextRows> TextScreenLines(const TextScreen& text) {
  std::array<std::string, TextRows> lines;
  for (int row = 0; row < TextRows; ++row) {
    for (int column = 0; column < TextColumns; ++column) {
      AppendUtf8(lines[static_cast<size_t>(row)], Cp437ToUnicode(text.at(row, column).character));
    }
  }
  return lines;
}

}  // namespace pc

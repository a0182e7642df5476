// The advertisement picture: for each board a block of five lines (name, storage, hours,
// operator, phone), each line centred on the middle of its half of the screen. Every line has
// its own size and weight of the stroke font and fills its band of rows exactly.
#include <array>
#include <stdexcept>
#include <string>

#include "art.h"
#include "stroke_font.h"

namespace bounce_art {
namespace {

constexpr std::uint8_t kWhite = 15;
constexpr int kLeftAxisColumn = 79;
constexpr int kRightAxisColumn = 240;

struct TextLine {
  int top_row = 0;
  FontStyle style;
};

// Rows 2-11, 18-31, 36-45, 53-65 and 70-81.
const std::array<TextLine, 5> kLines = {{
    {2, {10, 2, 2, 1.5, 2}},
    {18, {14, 3, 2, 1.75, 2}},
    {36, {10, 2, 1, 1.25, 2}},
    {53, {13, 2, 2, 1.6, 2}},
    {70, {12, 2, 2, 1.5, 2}},
}};

const std::array<std::string, 5> kLeftBlock = {"ZOLT BBS #1", "1.2 GIGABYTES", "ONLINE 24 HOURS",
                                               "SYSOP: NOCTULE", "+1 614 555 0147"};
const std::array<std::string, 5> kRightBlock = {"ZOLT BBS #2", "850 MEGABYTES", "OPEN 22:00-07:00",
                                                "SYSOP: KESTREL", "+1 614 555 0163"};

void DrawBlock(Image& picture, const std::array<std::string, 5>& texts, int axisColumn) {
  const int halfStart = axisColumn < 160 ? 0 : 160;
  for (size_t i = 0; i < kLines.size(); ++i) {
    const TextLine& line = kLines[i];
    const int width = TextWidth(texts[i], line.style);
    const int left = axisColumn - (width - 1) / 2;
    if (left < halfStart + 2 || left + width > halfStart + 158)
      throw std::runtime_error("\"" + texts[i] + "\" does not fit its half of the screen");
    DrawText(texts[i], line.style,
             [&](int x, int y) { picture.Set(left + x, line.top_row + y, kWhite); });
  }
}

}  // namespace

Image DrawPicture() {
  Image picture(320, 200);
  DrawBlock(picture, kLeftBlock, kLeftAxisColumn);
  DrawBlock(picture, kRightBlock, kRightAxisColumn);
  return picture;
}

}  // namespace bounce_art

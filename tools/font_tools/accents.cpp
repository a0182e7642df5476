#include "accents.h"

#include <array>
#include <cstddef>

namespace fonttools {
namespace {

enum class Mark : uint8_t { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

struct Composition {
  int code;
  char base;
  Mark mark;
};

constexpr std::array<Composition, 31> Compositions = {{
    {128, 'C', Mark::Cedilla},    {129, 'u', Mark::Diaeresis}, {130, 'e', Mark::Acute},
    {131, 'a', Mark::Circumflex}, {132, 'a', Mark::Diaeresis}, {133, 'a', Mark::Grave},
    {134, 'a', Mark::Ring},       {135, 'c', Mark::Cedilla},   {136, 'e', Mark::Circumflex},
    {137, 'e', Mark::Diaeresis},  {138, 'e', Mark::Grave},     {139, 'i', Mark::Diaeresis},
    {140, 'i', Mark::Circumflex}, {141, 'i', Mark::Grave},     {142, 'A', Mark::Diaeresis},
    {143, 'A', Mark::Ring},       {144, 'E', Mark::Acute},     {147, 'o', Mark::Circumflex},
    {148, 'o', Mark::Diaeresis},  {149, 'o', Mark::Grave},     {150, 'u', Mark::Circumflex},
    {151, 'u', Mark::Grave},      {152, 'y', Mark::Diaeresis}, {153, 'O', Mark::Diaeresis},
    {154, 'U', Mark::Diaeresis},  {160, 'a', Mark::Acute},     {161, 'i', Mark::Acute},
    {162, 'o', Mark::Acute},      {163, 'u', Mark::Acute},     {164, 'n', Mark::Tilde},
    {165, 'N', Mark::Tilde},
}};

// Each mark as drawn over a small letter, its last row just above the x-height (row 4 is
// left clear); centred on column 3 like the letters.
std::vector<uint8_t> MarkRows(Mark mark) {
  switch (mark) {
    case Mark::Acute:
      return {0x0C, 0x18, 0x30};
    case Mark::Grave:
      return {0x60, 0x30, 0x18};
    case Mark::Circumflex:
      return {0x10, 0x38, 0x6C};
    case Mark::Diaeresis:
      return {0x6C};
    case Mark::Ring:
      return {0x38, 0x6C, 0x38};
    case Mark::Tilde:
      return {0x76, 0xDC};
    case Mark::Cedilla:
      return {0x18, 0x0C, 0x38};
  }
  return {};
}

constexpr int MarkBottomSmall = 3;    // the row that a mark over a small letter ends on
constexpr int MarkBottomCapital = 1;  // and over a capital
constexpr int CedillaTop = 12;        // the row below the baseline where a cedilla starts

bool IsCapital(char base) {
  return base >= 'A' && base <= 'Z';
}

// Takes out the topmost row of the letter's upper half that repeats the row below it, so
// that the letter starts a row lower with its shape kept.
std::vector<uint8_t> PressedOneRow(std::vector<uint8_t> rows) {
  for (int row = 3; row < 10; ++row) {
    if (rows[static_cast<size_t>(row)] != rows[static_cast<size_t>(row + 1)]) continue;
    for (int r = row; r > 0; --r) rows[static_cast<size_t>(r)] = rows[static_cast<size_t>(r - 1)];
    rows[0] = 0;
    break;
  }
  return rows;
}

}  // namespace

bool IsComposedLetter(int code) {
  for (const auto& composition : Compositions)
    if (composition.code == code) return true;
  return false;
}

std::vector<uint8_t> ComposeLetter(int code, const std::map<int, std::vector<uint8_t>>& glyphs) {
  const Composition* composition = nullptr;
  for (const auto& entry : Compositions)
    if (entry.code == code) composition = &entry;
  if (composition == nullptr) return {};
  const auto found = glyphs.find(composition->base);
  if (found == glyphs.end()) return {};
  std::vector<uint8_t> rows = found->second;
  const std::vector<uint8_t> mark = MarkRows(composition->mark);
  if (composition->mark == Mark::Cedilla) {
    for (size_t i = 0; i < mark.size(); ++i) rows[CedillaTop + i] |= mark[i];
    return rows;
  }
  int bottom = MarkBottomSmall;
  if (IsCapital(composition->base)) {
    rows = PressedOneRow(rows);
    bottom = MarkBottomCapital;
  } else {
    for (int row = 0; row <= bottom + 1; ++row)
      rows[static_cast<size_t>(row)] = 0;  // i loses its dot
  }
  for (int i = static_cast<int>(mark.size()) - 1, row = bottom; i >= 0 && row >= 0; --i, --row)
    rows[static_cast<size_t>(row)] |= mark[static_cast<size_t>(i)];
  return rows;
}

}  // namespace fonttools

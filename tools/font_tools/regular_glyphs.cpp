// Box-drawing lines meet at the cell's centre so that they join across cells: a single
// vertical line is columns 3-4, a single horizontal line row 7; a double vertical line is
// columns 1-2 and 5-6, a double horizontal line rows 6 and 8. Double lines are drawn as the
// walls of a pipe: the pipe's inside runs where a single line would, and the walls are the
// pixels next to it, so corners and tees of double lines close by themselves.
#include "regular_glyphs.h"

#include <array>
#include <cstddef>

namespace fonttools {
namespace {

using Arms = BoxArms;
constexpr Arm N = Arm::None;
constexpr Arm S = Arm::Single;
constexpr Arm D = Arm::Double;

// Up, down, left, right for the codes 179..218 in order.
constexpr std::array<Arms, 40> BoxTable = {{
    {S, S, N, N}, {S, S, S, N}, {S, S, D, N}, {D, D, S, N}, {N, D, S, N},  // │ ┤ ╡ ╢ ╖
    {N, S, D, N}, {D, D, D, N}, {D, D, N, N}, {N, D, D, N}, {D, N, D, N},  // ╕ ╣ ║ ╗ ╝
    {D, N, S, N}, {S, N, D, N}, {N, S, S, N}, {S, N, N, S}, {S, N, S, S},  // ╜ ╛ ┐ └ ┴
    {N, S, S, S}, {S, S, N, S}, {N, N, S, S}, {S, S, S, S}, {S, S, N, D},  // ┬ ├ ─ ┼ ╞
    {D, D, N, S}, {D, N, N, D}, {N, D, N, D}, {D, N, D, D}, {N, D, D, D},  // ╟ ╚ ╔ ╩ ╦
    {D, D, N, D}, {N, N, D, D}, {D, D, D, D}, {S, N, D, D}, {D, N, S, S},  // ╠ ═ ╬ ╧ ╨
    {N, S, D, D}, {N, D, S, S}, {D, N, N, S}, {S, N, N, D}, {N, S, N, D},  // ╤ ╥ ╙ ╘ ╒
    {N, D, N, S}, {D, D, S, S}, {S, S, D, D}, {S, N, S, N}, {N, S, N, S},  // ╓ ╫ ╪ ┘ ┌
}};

constexpr int Width = 8;
constexpr int Height = TextGlyphHeight;
constexpr int CentreRow = 7;
constexpr int CentreLeft = 3;  // the single vertical line's two columns
constexpr int CentreRight = 4;

struct Cell {
  std::array<std::array<bool, Width>, Height> on{};
  void Rows(int column, int top, int bottom) {
    for (int row = top; row <= bottom; ++row) on[row][column] = true;
  }
  void Columns(int row, int left, int right) {
    for (int column = left; column <= right; ++column) on[row][column] = true;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> rows(Height, 0);
    for (int row = 0; row < Height; ++row)
      for (int column = 0; column < Width; ++column)
        if (on[row][column]) rows[row] = static_cast<uint8_t>(rows[row] | (0x80u >> column));
    return rows;
  }
};

// Where a single line of each arm runs: from the edge to the far side of the centre.
Cell SingleArms(const Arms& arms) {
  Cell cell;
  for (int column = CentreLeft; column <= CentreRight; ++column) {
    if (arms.up != N) cell.Rows(column, 0, CentreRow);
    if (arms.down != N) cell.Rows(column, CentreRow, Height - 1);
  }
  if (arms.left != N) cell.Columns(CentreRow, 0, CentreRight);
  if (arms.right != N) cell.Columns(CentreRow, CentreLeft, Width - 1);
  return cell;
}

Cell AllDouble(const Arms& arms) {
  const Cell inside = SingleArms(arms);
  Cell walls;
  for (int row = 0; row < Height; ++row) {
    for (int column = 0; column < Width; ++column) {
      if (inside.on[row][column]) continue;
      bool nextToInside = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int r = row + dy;
          const int c = column + dx;
          if (r >= 0 && r < Height && c >= 0 && c < Width && inside.on[r][c]) nextToInside = true;
        }
      }
      walls.on[row][column] = nextToInside;
    }
  }
  return walls;
}

// Single vertical arms across double horizontal ones: a single arm that meets a double
// line passing through stops at it; one that turns a corner reaches the far line.
Cell SingleVerticalDoubleHorizontal(const Arms& arms) {
  Cell cell;
  const bool through = arms.left != N && arms.right != N;
  for (const int row : {CentreRow - 1, CentreRow + 1}) {
    if (arms.left != N) cell.Columns(row, 0, CentreRight);
    if (arms.right != N) cell.Columns(row, CentreLeft, Width - 1);
  }
  int top = CentreRow;
  int bottom = CentreRow;
  if (arms.up != N) top = 0;
  if (arms.down != N) bottom = Height - 1;
  if (arms.up == N) top = through ? CentreRow + 1 : CentreRow - 1;
  if (arms.down == N) bottom = through ? CentreRow - 1 : CentreRow + 1;
  for (int column = CentreLeft; column <= CentreRight; ++column) cell.Rows(column, top, bottom);
  return cell;
}

Cell DoubleVerticalSingleHorizontal(const Arms& arms) {
  Cell cell;
  const bool through = arms.up != N && arms.down != N;
  for (const int column : {1, 2, 5, 6}) {
    if (arms.up != N) cell.Rows(column, 0, CentreRow);
    if (arms.down != N) cell.Rows(column, CentreRow, Height - 1);
  }
  int left = 0;
  int right = Width - 1;
  if (arms.left == N) left = through ? 5 : 1;
  if (arms.right == N) right = through ? 2 : 6;
  cell.Columns(CentreRow, left, right);
  return cell;
}

Cell Shade(int code) {
  // Light, medium and dark: a quarter, a half and three quarters of the pixels.
  constexpr uint8_t Patterns[3][2] = {{0x88, 0x22}, {0xAA, 0x55}, {0x77, 0xDD}};
  Cell cell;
  for (int row = 0; row < Height; ++row)
    for (int column = 0; column < Width; ++column)
      cell.on[row][column] = (Patterns[code - 176][row % 2] & (0x80u >> column)) != 0;
  return cell;
}

Cell Block(int code) {
  Cell cell;
  for (int row = 0; row < Height; ++row) {
    for (int column = 0; column < Width; ++column) {
      bool on = true;
      if (code == 220) on = row >= Height / 2;
      if (code == 221) on = column < Width / 2;
      if (code == 222) on = column >= Width / 2;
      if (code == 223) on = row < Height / 2;
      cell.on[row][column] = on;
    }
  }
  return cell;
}

}  // namespace

BoxArms BoxArmsOf(int code) {
  return BoxTable[static_cast<size_t>(code - FirstBoxCode)];
}

std::vector<uint8_t> RegularGlyph(int code) {
  if (code >= 176 && code <= 178) return Shade(code).Bytes();
  if (code >= 219 && code <= 223) return Block(code).Bytes();
  if (code < FirstBoxCode || code > LastBoxCode) return {};
  const Arms arms = BoxArmsOf(code);
  const bool verticalDouble = arms.up == D || arms.down == D;
  const bool horizontalDouble = arms.left == D || arms.right == D;
  if (verticalDouble && horizontalDouble) return AllDouble(arms).Bytes();
  if (verticalDouble && (arms.left == N && arms.right == N)) return AllDouble(arms).Bytes();
  if (horizontalDouble && (arms.up == N && arms.down == N)) return AllDouble(arms).Bytes();
  if (horizontalDouble) return SingleVerticalDoubleHorizontal(arms).Bytes();
  if (verticalDouble) return DoubleVerticalSingleHorizontal(arms).Bytes();
  return SingleArms(arms).Bytes();
}

}  // namespace fonttools

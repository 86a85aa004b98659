#pragma once
// The numbers drawn, 1 to 49, and how the grid and the feeds write them:
// two digits ("07"), alone in cells 1..6 and at the start of cell 7
// ("07 木狗").

#include <optional>
#include <string>
#include <string_view>

#include "text/AsciiDigit.h"

namespace stellix {

inline constexpr int kBallNumbers = 49;

constexpr bool IsBallNumber(int number) { return number >= 1 && number <= kBallNumbers; }

// "07" for 7.
std::string TwoDigits(int number);

// The number the first two bytes of a cell write when both are ASCII digits
// (0..99; "07" and "07 木狗" give 7); nothing otherwise. Whether it must be a
// ball number and what may follow the digits is the caller's rule.
constexpr std::optional<int> CellNumber(std::string_view cell) {
  if (cell.size() < 2 || !IsAsciiDigit(cell[0]) || !IsAsciiDigit(cell[1])) return std::nullopt;
  return (cell[0] - '0') * 10 + (cell[1] - '0');
}

}  // namespace stellix

#pragma once
// The zodiac, element and colour-wave lists of one lunar year, with the
// 8 x 13 year grid and zodiacCursor that the grid build leaves behind.
// A table is immutable once built; the program publishes the current one as
// a std::shared_ptr<const NumberAttributeTable> so that a prediction never
// mixes the lists of two years.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "domain/Wave.h"

namespace stellix {

struct YearGridCell {
  std::string text;
  std::uint32_t background = 0;  // 0: no background set
  bool hasBackground = false;
};

class NumberAttributeTable {
 public:
  static constexpr int kGridRows = 8;
  static constexpr int kGridColumns = 13;

  // The lunar year the lists describe (the lunar date box's year).
  int lunarYear = 0;
  // Zodiac lists by sign index 0..11 (鼠..猪), element lists by 0..4
  // (金 木 水 火 土): two-digit numbers each followed by ",".
  std::array<std::string, 12> zodiacLists;
  std::array<std::string, 5> elementLists;
  // 1..12: the grid column just before the column of the grid year's sign.
  int zodiacCursor = 12;
  // Year grid: rows 0..7, columns 0..12 (row 0 and column 0 hidden).
  std::array<std::array<YearGridCell, kGridColumns>, kGridRows> grid;
  std::string gridTitle;     // typed year + "（" + sign + "）年生肖波色表"
  std::string groupCaption;  // lunar year + "（" + sign + "）年生肖波色表"

  // Lookups of a number text ("01".."49"); a text in no list gives the
  // last answer: 土 and 猪.
  std::string_view ElementOf(std::string_view numberText) const;
  std::string_view ZodiacOf(std::string_view numberText) const;
  std::string_view ColourOf(std::string_view numberText) const { return WaveName(WaveOf(numberText)); }
  // Label captions: "鼠：" + list, "金：" + list.
  std::string ZodiacLabelCaption(int signIndex) const;
  std::string ElementLabelCaption(int elementIndex) const;

  // Precomputed for predictions: numbers (1..49) of each zodiac list in
  // list order, and the distinct digits of the element lists (金 木 水 火 土
  // joined, commas removed) in order of first occurrence.
  std::array<std::array<std::uint8_t, 49>, 12> zodiacNumbers{};
  std::array<std::uint8_t, 12> zodiacNumberCount{};
  std::string elementDigitOrder;
  // Zodiac index (0..11) of each sign-order pick: signIndexOfColumn[c] for
  // grid column c (1..12); -1 when the cell holds no sign name.
  std::array<int, 13> signIndexOfColumn{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Builds the table as the year box Y with 按农历选择波色图 unchecked does:
  // lunar date 1 May of Y, grid year Y. Years outside 1901..2049 give an
  // empty table (no lists).
  static std::shared_ptr<const NumberAttributeTable> ForYear(int year);
};

using AttributeTablePtr = std::shared_ptr<const NumberAttributeTable>;

}  // namespace stellix

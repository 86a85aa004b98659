#pragma once
// One row of the draw grid and the immutable snapshot of all rows that every
// analysis reads.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/PredictKind.h"
#include "domain/Wave.h"

namespace stellix {

// The least number of draws the grid must hold (28 rows with its header) for
// the analyses that look at a fixed stretch of draws: a plan is verified on
// selection, and a favourite's stored settings are recalled, only from this
// many draws on.
inline constexpr std::size_t kLeastDrawsForAnalysis = 27;

struct DrawRecord {
  std::string period;  // column 0, exactly as the feed delivered it
  // Columns 1..7 as cells[0..6]: two-digit regular numbers, then the
  // special number + " " + element + zodiac ("07 木狗"). Empty texts when
  // the feed gave fewer than seven numbers.
  std::array<std::string, 7> cells;
  // Background colours of columns 1..7; 0 when the cell is empty.
  std::array<std::uint32_t, 7> backgrounds{};

  // Cells 1..6 followed by the first two bytes of cell 7 (14 characters for
  // a decorated row).
  std::string DrawText() const;
  // The actual value of the special number for a prediction kind: its first
  // two bytes (numbers), its last character (zodiac), its first byte (head),
  // its second byte (tail), or its colour name by the wave lookup of its
  // first two bytes. Empty for a row without its special number.
  std::string ActualValue(PredictKind kind) const;
};

// Row 0 of a snapshot is the newest draw (grid row 1).
using DrawRows = std::vector<DrawRecord>;
using DrawSnapshot = std::shared_ptr<const DrawRows>;

}  // namespace stellix

/*
 * Turns each grid row into a draw for the file, counting the rows it must skip, leave out or date
 * by guess. DatesOfDraws builds the period-to-date map that DrawsOfGrid takes as `knownDates`.
 */
#include "draws/GridDraws.h"

#include <optional>
#include <string_view>

#include "domain/BallNumber.h"
#include "draws/YearOfPeriod.h"

namespace stellix {

namespace {

// Exactly four ASCII digits: "2025" passes, "25" or "20x5" fails.
bool IsFourDigitYear(std::string_view year) {
  if (year.size() != 4) return false;
  for (char c : year) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

GridDraws DrawsOfGrid(const DrawRows& rows, const std::unordered_map<std::string, std::string>& knownDates) {
  GridDraws result;
  for (const DrawRecord& row : rows) {
    FeedDraw draw;
    // A comma in the period would split the comma-separated line, so such a row is skipped like
    // one with a bad number.
    bool complete = !row.period.empty() && row.period.find(',') == std::string::npos;
    for (std::size_t i = 0; complete && i < 7; ++i) {
      const std::optional<int> number = CellNumber(row.cells[i]);
      if (number && IsBallNumber(*number)) {
        draw.numbers[i] = *number;
      } else {
        complete = false;
      }
    }
    if (!complete) {
      ++result.skippedRows;
      continue;
    }
    draw.period = row.period;
    if (const auto known = knownDates.find(row.period); known != knownDates.end()) {
      draw.date = known->second;
    } else {
      const std::string year = YearOfPeriod(row.period);
      if (!IsFourDigitYear(year)) {
        ++result.undateableRows;
        continue;
      }
      // A year "2025" gives "2025-01-01".
      draw.date = year + "-01-01";
      ++result.undatedRows;
    }
    result.draws.push_back(std::move(draw));
  }
  return result;
}

std::unordered_map<std::string, std::string> DatesOfDraws(const std::vector<FeedDraw>& draws) {
  std::unordered_map<std::string, std::string> dates;
  // emplace keeps the first date for a repeated period.
  for (const FeedDraw& draw : draws) dates.emplace(draw.period, draw.date);
  return dates;
}

}  // namespace stellix

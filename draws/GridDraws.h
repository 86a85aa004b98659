#pragma once
// The draw grid's rows as draws of the draw file: what the export writes,
// so that an exported file imports again into the same grid.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/DrawRecord.h"
#include "draws/FeedWriter.h"

namespace stellix {

struct GridDraws {
  std::vector<FeedDraw> draws;     // in the grid's order, newest first
  std::size_t skippedRows = 0;     // rows without seven numbers: no line of the file can hold them
  std::size_t undateableRows = 0;  // rows left out: no known date and no year in the period
  std::size_t undatedRows = 0;     // rows written on the first of January (see DrawsOfGrid)
};

// Each row's seven numbers as shown (corrections laid over). The grid keeps
// no dates, so a row's date is taken from `knownDates` (period -> date, from
// the kind's draw file); a period it lacks gets the first of January of the
// period's year, which keeps the year every Macau feed groups draws by; a
// row whose period shows no year is left out.
GridDraws DrawsOfGrid(const DrawRows& rows, const std::unordered_map<std::string, std::string>& knownDates);

// period -> date of the draws.
std::unordered_map<std::string, std::string> DatesOfDraws(const std::vector<FeedDraw>& draws);

}  // namespace stellix

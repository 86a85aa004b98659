/*
 * Reads the typed period count against the number of draws, turning any request above it into the
 * draw count and recording that the text changed.
 */
#include "search/PeriodCount.h"

#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

PeriodCount ReadPeriodCount(std::string_view periodCountText, std::size_t draws) {
  PeriodCount count;
  // With 100 draws, the text "150" gives P = 100 and the text "100".
  if (ExceedsByMargin(ReadNumber(periodCountText), static_cast<double>(draws))) {
    count.periods = static_cast<int>(draws);
    count.rewritten = true;
    count.text = std::to_string(draws);
  } else {
    count.periods = ReadWholeNumber(periodCountText);
    count.text = std::string(periodCountText);
  }
  return count;
}

}  // namespace stellix

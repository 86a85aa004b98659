#include "search/PeriodCount.h"

#include "text/NumberText.h"

namespace stellix {

PeriodCount ReadPeriodCount(std::string_view periodBoxText, std::size_t draws) {
  PeriodCount count;
  if (ReadNumber(periodBoxText) - static_cast<double>(draws) > 0.0000001) {
    count.periods = static_cast<int>(draws);
    count.rewritten = true;
    count.boxText = std::to_string(draws);
  } else {
    count.periods = ReadWholeNumber(periodBoxText);
    count.boxText = std::string(periodBoxText);
  }
  return count;
}

}  // namespace stellix

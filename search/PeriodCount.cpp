#include "search/PeriodCount.h"

#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

PeriodCount ReadPeriodCount(std::string_view periodBoxText, std::size_t draws) {
  PeriodCount count;
  if (ExceedsByMargin(ReadNumber(periodBoxText), static_cast<double>(draws))) {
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

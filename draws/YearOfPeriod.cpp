#include "draws/YearOfPeriod.h"

#include "text/Utf8Characters.h"

namespace stellix {

std::string YearOfPeriod(std::string_view period) {
  const std::string_view firstTwo = Utf8Prefix(period, 2);
  // The Hong Kong history reaches back to 1993: a full-length period that
  // begins with "19" already holds its four-digit year.
  const bool fullYearOf1900s = firstTwo == "19" && Utf8Length(period) >= 7;
  if (firstTwo == "20" || fullYearOf1900s) return std::string(Utf8Prefix(period, 4));
  return "20" + std::string(firstTwo);
}

}  // namespace stellix

#pragma once
// The year of a draw period text, the year whose attribute table decorates
// the draw.

#include <string>
#include <string_view>

namespace stellix {

// A period that starts with "20" gives its first four characters
// ("2024001" → "2024"); any other period gives "20" followed by its first two
// characters ("24001" → "2024", "7" → "207"). A period of seven or more
// characters that starts with "19" is a draw of the 1900s and gives its first
// four characters ("1993001" → "1993", not "2019").
std::string YearOfPeriod(std::string_view period);

}  // namespace stellix

#pragma once
// The calendar date of a draw as the draw files and the sources write it:
// "YYYY-MM-DD", a real day of the Gregorian calendar.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace stellix {

// The day "YYYY-MM-DD" names; nothing for any other text (wrong length,
// a sign, blanks, or a day that does not exist such as 2025-02-30).
std::optional<std::chrono::year_month_day> ParseDrawDate(std::string_view text);

// "YYYY-MM-DD" of a valid day of the years 0..9999.
std::string FormatDrawDate(std::chrono::year_month_day day);

// "YYYYMMDD", as the Hong Kong results source takes its dates.
std::string CompactDrawDate(std::chrono::year_month_day day);

}  // namespace stellix

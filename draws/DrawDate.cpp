/*
 * Reads, writes and compacts draw dates as std::chrono::year_month_day. Parsing checks the fixed
 * length, the dash positions and the digit runs, then lets year_month_day::ok() refuse days that
 * do not exist. The compact form is the formatted text with its dashes cut out.
 */
#include "draws/DrawDate.h"

#include <cstdio>

namespace stellix {

namespace {

// The value of a run of decimal digits; -1 when a character is no digit.
int DigitsValue(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // A sign or a blank gives -1. The runs are at most four digits, so the value cannot overflow.
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseDrawDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int year = DigitsValue(text.substr(0, 4));
  const int month = DigitsValue(text.substr(5, 2));
  const int day = DigitsValue(text.substr(8, 2));
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // "2025-02-30" passes every digit check and is refused only here.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string FormatDrawDate(std::chrono::year_month_day day) {
  char text[16];
  // The remainders keep each field within its width, so the text always fits the 16-byte buffer.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()) % 10000,
                static_cast<unsigned>(day.month()) % 100, static_cast<unsigned>(day.day()) % 100);
  return text;
}

std::string CompactDrawDate(std::chrono::year_month_day day) {
  std::string text = FormatDrawDate(day);
  // "2025-12-28" gives "20251228".
  return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
}

}  // namespace stellix

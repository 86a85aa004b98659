#pragma once
// Parsing of YYYY-MM-DD dates given to stellix-cli.

#include <optional>
#include <string_view>

#include "attributes/LunarCalendar.h"

namespace stellix::cli {

// A real Gregorian date written YYYY-MM-DD (digits only); nothing otherwise.
inline std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [text](std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const CivilDate date{number(0, 4), number(5, 2), number(8, 2)};
  if (date.year < 0 || date.month < 0 || date.day < 0 || !IsValidCivilDate(date)) return std::nullopt;
  return date;
}

}  // namespace stellix::cli

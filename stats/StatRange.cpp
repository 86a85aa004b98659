/*
 * Reads a typed draw count, trimming spaces only and capping at the largest size_t rather than
 * wrapping.
 */
#include "stats/StatRange.h"

#include <limits>

#include "text/AsciiDigit.h"

namespace stellix {

std::optional<std::size_t> ReadDrawCount(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Empty or all-space text reads as nothing.
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  std::size_t count = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    // Past (max - 9) / 10 a further digit could overflow, so the count sticks at the largest
    // value.
    count = count > (kLargest - 9) / 10 ? kLargest : count * 10 + static_cast<std::size_t>(c - '0');
  }
  return count;
}

}  // namespace stellix

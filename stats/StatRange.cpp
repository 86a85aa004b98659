#include "stats/StatRange.h"

#include "text/AsciiDigit.h"

namespace stellix {

std::optional<std::size_t> ReadStatRange(std::string_view text, std::size_t draws) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::size_t wanted = 0;
  bool beyond = false;  // more digits than any grid holds draws: all of them
  for (char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    if (!beyond) {
      wanted = wanted * 10 + static_cast<std::size_t>(c - '0');
      beyond = wanted > draws;
    }
  }
  if (beyond || wanted == 0) return draws;
  return wanted;
}

}  // namespace stellix

#pragma once
// The range of the statistics and the trend grid: the newest N draws, N as
// typed in the box 统计期数 (or given to --last).

#include <cstddef>
#include <optional>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kDefaultStatRangeText = "100";

// A count of draws as typed: a whole number N >= 0, blanks around it
// allowed; a number past the largest count reads as the largest count. Any
// other text (empty, a sign, a fraction, letters) reads as nothing: the
// caller refuses it and changes nothing.
std::optional<std::size_t> ReadDrawCount(std::string_view text);

// The number of draws a range of N covers out of `draws`: N, or all of them
// when N is 0 or above their number.
inline std::size_t StatRangeOf(std::size_t count, std::size_t draws) {
  return count == 0 || count > draws ? draws : count;
}

// ReadDrawCount, then StatRangeOf.
inline std::optional<std::size_t> ReadStatRange(std::string_view text, std::size_t draws) {
  const std::optional<std::size_t> count = ReadDrawCount(text);
  if (!count) return std::nullopt;
  return StatRangeOf(*count, draws);
}

}  // namespace stellix

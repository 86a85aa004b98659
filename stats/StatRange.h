#pragma once
// The range of the statistics and the trend grid: the newest N draws, N as
// typed in the box 统计期数 (or given to --last).

#include <cstddef>
#include <optional>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kDefaultStatRangeText = "100";

// The number of draws a range text covers out of `draws`: a whole number
// N >= 0 (blanks around it allowed) gives N, or all draws when N is 0 or
// above their number. Any other text (empty, a sign, a fraction, letters)
// reads as nothing: the caller refuses it and changes nothing.
std::optional<std::size_t> ReadStatRange(std::string_view text, std::size_t draws);

}  // namespace stellix

#pragma once
// --last N of the commands that look at the newest draws (stats, trend,
// backtest): the newest N draws, N a whole number read as the statistics
// page reads its range box (blanks around it allowed; more than there are:
// all of them). What a small N means is each command's own: stats and trend
// read 0 as all draws, a back-test needs at least 3.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/CommandRegistry.h"
#include "stats/StatRange.h"

namespace stellix::cli {

// The N of --last; UsageError naming the text, followed by `hint`, when it
// is not a whole number.
inline std::size_t LastDrawsCount(const std::string& text, std::string_view hint) {
  if (const auto count = ReadDrawCount(text)) return *count;
  throw UsageError("--last \"" + text + "\" is not a whole number of draws " + std::string(hint));
}

}  // namespace stellix::cli

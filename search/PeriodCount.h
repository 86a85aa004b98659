#pragma once
// The period count P of the formula search and the history view, read from
// the typed period count text (验证期数) against the number of draws D.

#include <cstddef>
#include <string>
#include <string_view>

namespace stellix {

struct PeriodCount {
  int periods = 0;         // P
  bool rewritten = false;  // the text asked for more than D and now reads D
  std::string text;        // the period count text after the read (D when rewritten)
};

// When the text's number exceeds D by more than 0.0000001 the text is
// rewritten to D as a decimal integer and P = D; otherwise P is the number
// truncated toward zero (0 or less for a text that is no number).
PeriodCount ReadPeriodCount(std::string_view periodCountText, std::size_t draws);

}  // namespace stellix

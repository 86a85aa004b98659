#pragma once
// The two cutting rules the draw feeds and the notice are read with.

#include <string>
#include <string_view>
#include <vector>

namespace stellix {

// The text between the first `left` at or after the 1-based byte position
// `start` (below 1 counts as 1) and the next `right` after it. Empty when
// nothing lies between them or `right` is missing. A missing `left` is taken
// to sit at position -1, so with a left marker longer than one byte the cut
// starts at byte length(left) - 1 instead of giving an empty text; the feeds
// rely on the exact rule, so it is kept. UTF-8 is self-synchronising, so a
// search never matches from the middle of a character.
std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        long long start);

// Splits at every `separator`: empty pieces between separators are kept, an
// empty remainder after the last separator is dropped, and an empty text
// gives no pieces.
std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator);

}  // namespace stellix

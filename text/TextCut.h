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
std::string TextBetween(std::string_view text, std::string_view left, std::string_view right, long long start);

// Splits at every `separator`: empty pieces between separators are kept, an
// empty remainder after the last separator is dropped, and an empty text
// gives no pieces. Each piece costs a string of its own: outside texts of
// unbounded size are cut with ForEachPiece or FirstPieces instead.
std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator);

// The pieces SplitPieces gives, handed to `visit` one at a time as views
// into `text`, so nothing grows with their count; `visit` returns false to
// stop early. An empty separator gives the whole text as one piece.
template <typename Visit>
void ForEachPiece(std::string_view text, std::string_view separator, Visit&& visit) {
  if (text.empty()) return;
  if (separator.empty()) {
    visit(text);
    return;
  }
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      visit(text.substr(begin));
      return;
    }
    if (!visit(text.substr(begin, end - begin))) return;
    begin = end + separator.size();
  }
}

// At most the first `limit` pieces, as views into `text`, and the count of
// all pieces up to `countUpTo` (counting stops there, so a text of millions
// of separators costs no more than `countUpTo` steps of the search beyond
// the pieces kept).
struct FirstPiecesResult {
  std::vector<std::string_view> pieces;
  std::size_t count = 0;  // min(all pieces, countUpTo)
};
FirstPiecesResult FirstPieces(std::string_view text, std::string_view separator, std::size_t limit,
                              std::size_t countUpTo);

}  // namespace stellix

/*
 * Cuts pieces out of texts. TextBetween returns what lies between the first left marker found from
 * a 1-based start and the next right marker after it. SplitPieces collects every piece that
 * ForEachPiece yields, and FirstPieces keeps the first limit of them while counting up to
 * countUpTo.
 */
#include "text/TextCut.h"

namespace stellix {

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right, long long start) {
  const long long length = static_cast<long long>(text.size());
  if (start < 1) start = 1;
  // Positions below are 1-based, -1 meaning "not found".
  long long p = -1;
  if (start <= length + 1) {
    const auto found = text.find(left, static_cast<std::size_t>(start - 1));
    if (found != std::string_view::npos) p = static_cast<long long>(found) + 1;
  }
  // q is the 1-based position just past the left marker. For "a[bc]d" with "[" and "]" from 1, p
  // is 2, q is 3 and r is 5, which cuts "bc".
  const long long q = p + static_cast<long long>(left.size());
  const long long from = q < 1 ? 1 : q;
  long long r = -1;
  if (from <= length + 1) {
    const auto found = text.find(right, static_cast<std::size_t>(from - 1));
    if (found != std::string_view::npos) r = static_cast<long long>(found) + 1;
  }
  // The result is empty when q lies past the end or when the right marker does not come after q.
  if (q < 1 || q > length || r - q <= 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(q - 1), static_cast<std::size_t>(r - q)));
}

std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  ForEachPiece(text, separator, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  return pieces;
}

FirstPiecesResult FirstPieces(std::string_view text, std::string_view separator, std::size_t limit,
                              std::size_t countUpTo) {
  FirstPiecesResult result;
  ForEachPiece(text, separator, [&](std::string_view piece) {
    if (result.pieces.size() < limit) result.pieces.push_back(piece);
    ++result.count;
    // Returns false once count reaches countUpTo, so the count stops there even when the text has
    // more pieces.
    return result.count < countUpTo;
  });
  return result;
}

}  // namespace stellix

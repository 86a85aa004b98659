#include "text/TextCut.h"

namespace stellix {

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        long long start) {
  const long long length = static_cast<long long>(text.size());
  if (start < 1) start = 1;
  // Positions below are 1-based, -1 meaning "not found".
  long long p = -1;
  if (start <= length + 1) {
    const auto found = text.find(left, static_cast<std::size_t>(start - 1));
    if (found != std::string_view::npos) p = static_cast<long long>(found) + 1;
  }
  const long long q = p + static_cast<long long>(left.size());
  const long long from = q < 1 ? 1 : q;
  long long r = -1;
  if (from <= length + 1) {
    const auto found = text.find(right, static_cast<std::size_t>(from - 1));
    if (found != std::string_view::npos) r = static_cast<long long>(found) + 1;
  }
  if (q < 1 || q > length || r - q <= 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(q - 1), static_cast<std::size_t>(r - q)));
}

std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(begin));
      return pieces;
    }
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + separator.size();
  }
  return pieces;
}

}  // namespace stellix

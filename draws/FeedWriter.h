#pragma once
// Writes draws in the two feed formats the loaders read: the data server
// (stellix-feedd) answers with these texts, and tests and benchmarks build
// their payloads with them, so reader and writer agree by construction.

#include <array>
#include <string>
#include <vector>

namespace stellix {

struct FeedDraw {
  std::string period;            // e.g. "2025134"
  std::string date;              // "YYYY-MM-DD"
  std::array<int, 7> numbers{};  // six regular numbers, then the special number
};

// "$" + records joined by "#" + "$", a record being
// period "|" n1,...,n6 "+" special with two-digit numbers.
std::string FormatHongKongFeed(const std::vector<FeedDraw>& draws);

// {"code":1,"data":[{"expect":"...","openCode":"n1,...,n7","openTime":"..."},...]}
// with one object per draw in the order given; "" for no draws.
std::string FormatMacauFeed(const std::vector<FeedDraw>& draws);

}  // namespace stellix

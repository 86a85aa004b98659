#include "stats/ItemStatistics.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>

#include "draws/YearOfPeriod.h"

namespace stellix {

ItemStatistics ComputeItemStatistics(const DrawRows& draws, StatItemKind kind, std::size_t range,
                                     const NumberAttributeTable& table) {
  ItemStatistics statistics;
  statistics.kind = kind;
  statistics.draws = draws.size();
  statistics.range = std::min(range, draws.size());
  const std::size_t perDraw = kind == StatItemKind::Regular ? 6 : 1;
  statistics.appearances = statistics.range * perDraw;

  const std::vector<std::string>& labels = StatItemLabels(kind);
  const std::size_t itemCount = labels.size();
  constexpr long kNever = -1;
  std::vector<long> newestSeen(itemCount, kNever);   // row of its newest appearance, whole grid
  std::vector<long> lastInRange(itemCount, kNever);  // row of its oldest appearance so far, in range
  std::vector<int> counts(itemCount, 0), maxGaps(itemCount, 0);
  std::size_t unseen = itemCount;

  std::array<std::uint8_t, 6> found{};
  for (std::size_t row = 0; row < draws.size(); ++row) {
    const bool inRange = row < statistics.range;
    if (!inRange && unseen == 0) break;  // every omission is known
    const std::size_t n = ItemsOfDraw(kind, ReadDrawItems(draws[row]), found);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t item = found[k];
      if (newestSeen[item] == kNever) {
        newestSeen[item] = static_cast<long>(row);
        --unseen;
      }
      if (!inRange) continue;
      ++counts[item];
      const long gap = static_cast<long>(row) - lastInRange[item] - 1;
      maxGaps[item] = std::max(maxGaps[item], static_cast<int>(std::max(gap, 0L)));
      lastInRange[item] = static_cast<long>(row);
    }
  }

  const std::vector<int> members = ItemMemberCounts(kind, table);
  statistics.items.resize(itemCount);
  for (std::size_t i = 0; i < itemCount; ++i) {
    ItemFigures& figures = statistics.items[i];
    figures.item = labels[i];
    figures.count = counts[i];
    figures.percent = statistics.appearances == 0 ? 0.0
                                                  : 100.0 * counts[i] / static_cast<double>(statistics.appearances);
    figures.expectedPercent = 100.0 * members[i] / 49.0;
    figures.omission = static_cast<int>(newestSeen[i] == kNever ? static_cast<long>(draws.size()) : newestSeen[i]);
    // The run older than its oldest appearance in the range (all N when none).
    const long endGap = static_cast<long>(statistics.range) - lastInRange[i] - 1;
    figures.maxOmission = std::max(maxGaps[i], static_cast<int>(endGap));
  }
  MarkHeat(statistics.items);
  return statistics;
}

void MarkHeat(std::vector<ItemFigures>& items) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Hottest first; the coldest are the same ranking read from its end.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].count != items[b].count) return items[a].count > items[b].count;
    if (items[a].omission != items[b].omission) return items[a].omission < items[b].omission;
    return a < b;
  });
  const std::size_t marked = std::min<std::size_t>(5, items.size() / 2);
  for (ItemFigures& figures : items) figures.heat = ItemHeat::Plain;
  for (std::size_t i = 0; i < marked; ++i) {
    items[order[i]].heat = ItemHeat::Hot;
    items[order[order.size() - 1 - i]].heat = ItemHeat::Cold;
  }
}

AttributeTablePtr TableOfNewestDraw(const DrawRows& draws) {
  int year = 0;
  if (!draws.empty()) {
    const std::string text = YearOfPeriod(draws.front().period);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
    if (error != std::errc() || end != text.data() + text.size()) year = 0;
  }
  return NumberAttributeTable::ForYear(year);
}

std::string PercentText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

}  // namespace stellix

#include "stats/ItemStatistics.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "domain/BallNumber.h"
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
    figures.expectedPercent = 100.0 * members[i] / kBallNumbers;
    figures.omission = static_cast<int>(newestSeen[i] == kNever ? static_cast<long>(draws.size()) : newestSeen[i]);
    // The run older than its oldest appearance in the range (all N when none).
    const long endGap = static_cast<long>(statistics.range) - lastInRange[i] - 1;
    figures.maxOmission = std::max(maxGaps[i], static_cast<int>(endGap));
  }
  MarkHeat(statistics.items);
  return statistics;
}

void MarkHeat(std::vector<ItemFigures>& items) {
  for (ItemFigures& figures : items) figures.heat = ItemHeat::Plain;
  const std::size_t marked = std::min<std::size_t>(5, items.size() / 2);
  if (marked == 0) return;
  std::vector<int> counts;
  counts.reserve(items.size());
  for (const ItemFigures& figures : items) counts.push_back(figures.count);
  std::sort(counts.begin(), counts.end());
  // The counts at the hot and the cold border: what the marked-th hottest
  // and the marked-th coldest item came out. Every item with a border's
  // count gets that border's mark, so equal counts never read differently.
  const int hotBorder = counts[counts.size() - marked];
  const int coldBorder = counts[marked - 1];
  const int lowest = counts.front(), highest = counts.back();
  for (ItemFigures& figures : items) {
    const int count = figures.count;
    if (hotBorder > coldBorder) {
      if (count >= hotBorder) figures.heat = ItemHeat::Hot;
      if (count <= coldBorder) figures.heat = ItemHeat::Cold;
    } else if (lowest != highest) {
      // One group of equal counts reaches over both borders: the items above
      // it are hot, those below it cold, and the group itself is cold when
      // nothing came out less, hot when nothing came out more.
      if (count > hotBorder || (count == hotBorder && count == highest)) figures.heat = ItemHeat::Hot;
      if (count < coldBorder || (count == coldBorder && count == lowest)) figures.heat = ItemHeat::Cold;
    }
  }
}

std::string_view HeatText(ItemHeat heat) {
  switch (heat) {
    case ItemHeat::Hot:
      return "热";
    case ItemHeat::Cold:
      return "冷";
    default:
      return "";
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

}  // namespace stellix

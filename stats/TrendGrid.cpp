/*
 * Builds the trend grid of one item kind over the newest draws, with per-row item omissions and
 * four per-item summary figures. BuildTrendGrid walks the snapshot, where row 0 is the newest
 * draw, to work out each item's omission at every draw of the range, then passes the periods and a
 * flat omission table to the constructor. The constructor reads everything else from that table
 * through CameOut (omission zero). It derives the per-row single item and the summary's count,
 * mean omission, longest gap and longest run. The grid keeps no link back to the snapshot.
 */
#include "stats/TrendGrid.h"

#include <algorithm>
#include <array>

namespace stellix {

const std::vector<std::string>& TrendSummaryCaptions() {
  static const std::vector<std::string> captions = {"出现次数", "平均遗漏", "最大遗漏", "最大连出"};
  return captions;
}

TrendGrid::TrendGrid(StatItemKind kind, std::vector<std::string> periods, std::vector<std::int32_t> omissions)
    : kind_(kind), itemCount_(StatItemCount(kind)), periods_(std::move(periods)), omissions_(std::move(omissions)) {
  const std::size_t rows = periods_.size();
  if (IsSingleValued(kind_)) {
    // Each row starts at -1. When several items came out at one row, the highest item index wins,
    // because later items overwrite earlier ones.
    singleItems_.assign(rows, -1);
    for (std::size_t row = 0; row < rows; ++row)
      for (std::size_t item = 0; item < itemCount_; ++item)
        if (CameOut(row, item)) singleItems_[row] = static_cast<std::int8_t>(item);
  }
  summary_.count.assign(itemCount_, 0);
  summary_.meanOmission.assign(itemCount_, 0.0);
  summary_.maxOmission.assign(itemCount_, 0);
  summary_.maxRun.assign(itemCount_, 0);
  for (std::size_t item = 0; item < itemCount_; ++item) {
    // A gap ends at every draw with the item, and a run ends at every draw without it. Gaps at
    // either end of the range count toward the longest gap, so an item that never came out gets
    // the row count.
    int count = 0, gap = 0, run = 0, maxGap = 0, maxRun = 0;
    for (std::size_t row = 0; row < rows; ++row) {
      if (CameOut(row, item)) {
        ++count;
        maxRun = std::max(maxRun, ++run);
        gap = 0;
      } else {
        maxGap = std::max(maxGap, ++gap);
        run = 0;
      }
    }
    summary_.count[item] = count;
    // The misses are spread over count + 1 gaps. For example, 10 rows with 3 appearances give 7 /
    // 4 = 1.75, and 0 appearances give the full row count.
    summary_.meanOmission[item] = static_cast<double>(static_cast<int>(rows) - count) / (count + 1);
    summary_.maxOmission[item] = maxGap;
    summary_.maxRun[item] = maxRun;
  }
}

std::vector<std::string> TrendGrid::ItemsOut(std::size_t row) const {
  std::vector<std::string> items;
  for (std::size_t item = 0; item < itemCount_; ++item)
    if (CameOut(row, item)) items.push_back(Labels()[item]);
  return items;
}

TrendGrid BuildTrendGrid(const DrawRows& draws, StatItemKind kind, std::size_t range) {
  const std::size_t itemCount = StatItemCount(kind);
  const std::size_t total = draws.size();
  // A range larger than the snapshot shrinks to the snapshot's size, so a range of 0 or an empty
  // snapshot gives an empty grid.
  range = std::min(range, total);

  // newest[item]: the snapshot row of its newest appearance at or before the
  // draw being looked at; `total` (one past the oldest draw) when it has not
  // come out yet, so the omission counts every draw up to that one.
  std::vector<std::size_t> newest(itemCount, total);
  std::array<std::uint8_t, 6> found{};
  std::size_t unseen = itemCount;
  // Scans only the draws older than the range, from newest to oldest, so the first sighting of
  // each item is its newest one before the range. It stops early once every item has been seen.
  for (std::size_t row = range; row < total && unseen > 0; ++row) {
    const std::size_t n = ItemsOfDraw(kind, ReadDrawItems(draws[row]), found);
    for (std::size_t k = 0; k < n; ++k) {
      if (newest[found[k]] == total) {
        newest[found[k]] = row;
        --unseen;
      }
    }
  }

  std::vector<std::string> periods(range);
  std::vector<std::int32_t> omissions(range * itemCount);
  for (std::size_t g = 0; g < range; ++g) {
    const std::size_t row = range - 1 - g;  // grid row g, oldest first
    periods[g] = draws[row].period;
    const std::size_t n = ItemsOfDraw(kind, ReadDrawItems(draws[row]), found);
    // Grid rows go from the oldest draw to the newest, so snapshot rows fall as g rises and
    // newest[item] is never below row. For example, an item last seen at row 12, looked at from
    // row 9, has omission 3; one never seen, with total 100, has 100 - 9 = 91.
    for (std::size_t k = 0; k < n; ++k) newest[found[k]] = row;
    std::int32_t* cells = omissions.data() + g * itemCount;
    for (std::size_t item = 0; item < itemCount; ++item) cells[item] = static_cast<std::int32_t>(newest[item] - row);
  }
  return TrendGrid(kind, std::move(periods), std::move(omissions));
}

}  // namespace stellix

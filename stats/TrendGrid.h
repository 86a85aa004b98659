#pragma once
// The trend grid (走势图) of one kind over the newest N draws: one row per
// draw, oldest first, one column per item; a cell holds the item's omission
// at that draw (0 where it came out), the omission before the range carried
// in from the older draws so the first row is right too. Four summary rows
// close it: 出现次数, 平均遗漏, 最大遗漏, 最大连出.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "domain/DrawRecord.h"
#include "stats/StatItems.h"

namespace stellix {

struct TrendSummary {
  std::vector<int> count;            // draws of the range with the item
  std::vector<double> meanOmission;  // (N - count) / (count + 1): the mean of the count + 1 runs without it
  std::vector<int> maxOmission;      // longest run without it, end runs included (N: never)
  std::vector<int> maxRun;           // longest run of consecutive draws with it
};

// The captions of the summary's four rows, in the order of its fields, as
// the trend grid and its CSV show them.
const std::vector<std::string>& TrendSummaryCaptions();

class TrendGrid {
 public:
  TrendGrid() = default;
  TrendGrid(StatItemKind kind, std::vector<std::string> periods, std::vector<std::int32_t> omissions);

  StatItemKind kind() const { return kind_; }
  std::size_t RowCount() const { return periods_.size(); }
  std::size_t ItemCount() const { return itemCount_; }
  const std::vector<std::string>& Labels() const { return StatItemLabels(kind_); }
  // Row 0 is the oldest draw of the range.
  const std::string& Period(std::size_t row) const { return periods_[row]; }
  int Omission(std::size_t row, std::size_t item) const { return omissions_[row * itemCount_ + item]; }
  bool CameOut(std::size_t row, std::size_t item) const { return Omission(row, item) == 0; }
  // The item a single-valued kind brought out at a row; -1 when none (a
  // draw without its special number) and for 平码.
  int SingleItem(std::size_t row) const { return singleItems_.empty() ? -1 : singleItems_[row]; }
  // The labels of the items that came out at a row, in item order.
  std::vector<std::string> ItemsOut(std::size_t row) const;
  const TrendSummary& Summary() const { return summary_; }

 private:
  StatItemKind kind_ = StatItemKind::Special;
  std::size_t itemCount_ = 0;
  std::vector<std::string> periods_;
  std::vector<std::int32_t> omissions_;  // row-major, RowCount() x ItemCount()
  std::vector<std::int8_t> singleItems_;
  TrendSummary summary_;
};

// The grid of the newest `range` draws of `draws` (row 0 of the snapshot the
// newest; a range above the draws' number is cut to it).
TrendGrid BuildTrendGrid(const DrawRows& draws, StatItemKind kind, std::size_t range);

}  // namespace stellix

#pragma once
// The draw store behind the draw grid: the loader appends draws and lays the
// stored corrections over them, the window deletes rows, and every analysis
// reads an immutable snapshot taken when it starts, so a reload never changes
// the rows under a running computation.
//
// The history also owns the attribute year (the year the attribute table is
// built for, as typed, with the attribute builder) and publishes the current attribute table the same way: a reader
// takes CurrentTable() once and never sees the lists of two years mixed.
// `tableYear` is the year for which the loader last had the table built.
//
// Thread-safe: every operation takes the history's lock; snapshots and
// tables, once handed out, never change.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/AttributeBuilder.h"
#include "domain/DrawRecord.h"
#include "domain/StoredRecords.h"

namespace stellix {

// The numbers text the correction window starts from for a draw: its six
// regular numbers and the special number, joined by ",".
std::string CorrectionNumbersText(const DrawRecord& record);

class DrawHistory {
 public:
  // Builds the attribute table of today's year (tableYear := today's year),
  // with 按农历选择波色图 checked as the window starts.
  explicit DrawHistory(AttributeBuilder::TodayFn today = SystemToday);

  // --- readers ---
  // All rows, row 0 the newest draw (grid row 1).
  DrawSnapshot Snapshot() const;
  std::size_t RowCount() const;
  AttributeTablePtr CurrentTable() const;
  std::string TableYear() const;
  // The attribute year text last written.
  std::string AttributeYearText() const;
  bool LunarChecked() const;

  // --- the loader ---
  // Empties the history for a new load (tableYear and the table stay).
  void Clear();
  // Appends a draw below the others. numbers: "n1,n2,...,n7", six regular
  // numbers then the special number. The year of the period switches the
  // attribute table first; with fewer than seven numbers only the period is
  // kept, members after the seventh are ignored.
  void AppendDraw(std::string_view period, std::string_view numbers);
  // Writes the seven number cells of one row (0 = newest) from a numbers
  // text with the current table; false when the row does not exist or the
  // text has fewer than seven members (the row is then unchanged).
  bool DecorateRow(std::size_t row, std::string_view numbers);
  // Lays corrections over the rows, in the order given (record order): each
  // applies to the first row whose period equals its period exactly; one
  // whose period is in no row is skipped. Each applied correction writes
  // its period's year as the attribute year (tableYear stays), so the table
  // ends at the year of the last one applied.
  void ApplyCorrections(const std::vector<DrawCorrection>& corrections);
  // Drops one row from the display (0 = newest); false when there is none.
  bool DeleteRow(std::size_t row);

  // --- the table page ---
  // 按农历选择波色图 checked or not; takes effect at the next build.
  void SetLunarChecked(bool checked);
  // A change of the attribute year text (typed by the user): rebuilds the table;
  // tableYear stays.
  void WriteAttributeYear(std::string_view yearText);
  // Start-up and every visit of the table page: tableYear := year and the
  // year is written as the attribute year.
  void ShowYear(std::string_view year);
  // The button 查波色图 with a lunar date picked: rebuilds
  // the lists for that date's lunar year; false when the date is refused.
  bool ShowLunarDate(const CivilDate& date);
  CivilDate LunarDate() const;

 private:
  void WriteAttributeYearLocked(std::string_view yearText);
  // parts: the seven number texts, or none (the row stays as it is).
  bool DecorateRowLocked(DrawRecord& record, const std::vector<std::string_view>& parts) const;
  void RowsChangedLocked() { snapshot_.reset(); }

  mutable std::mutex mutex_;
  AttributeBuilder builder_;
  AttributeTablePtr table_;
  std::string tableYear_;
  std::string attributeYearText_;
  bool lunarChecked_ = true;
  bool tableBuiltLunarChecked_ = true;  // lunarChecked_ as of the last build
  DrawRows rows_;
  mutable DrawSnapshot snapshot_;  // rows_ as last handed out; reset by every change
};

}  // namespace stellix

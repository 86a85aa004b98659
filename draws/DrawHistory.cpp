#include "draws/DrawHistory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "text/TextCut.h"
#include "text/Utf8Characters.h"
#include "draws/YearOfPeriod.h"

namespace stellix {

std::string CorrectionNumbersText(const DrawRecord& record) {
  std::string numbers;
  for (std::size_t i = 0; i < 6; ++i) numbers += record.cells[i] + ",";
  // The special number's cell also holds its element and zodiac.
  numbers += record.cells[6].substr(0, 2);
  return numbers;
}

namespace {

// The seven number texts of a numbers text: the first seven of its
// ","-pieces, none when it has fewer. A text of millions of commas is cut
// no further than its eighth piece.
std::vector<std::string_view> SevenNumbers(std::string_view numbers) {
  FirstPiecesResult parts = FirstPieces(numbers, ",", 7, 7);
  if (parts.count < 7) parts.pieces.clear();
  return std::move(parts.pieces);
}

// A one-character number text gets a leading "0"; any other stays as it is.
std::string PadNumberText(std::string_view text) {
  if (Utf8Length(text) == 1) return "0" + std::string(text);
  return std::string(text);
}

}  // namespace

DrawHistory::DrawHistory(AttributeBuilder::TodayFn today) : builder_(std::move(today)) {
  table_ = std::make_shared<const NumberAttributeTable>();
  ShowYear(std::to_string(builder_.lunarDate().year));
}

DrawSnapshot DrawHistory::Snapshot() const {
  std::lock_guard lock(mutex_);
  if (!snapshot_) snapshot_ = std::make_shared<const DrawRows>(rows_);
  return snapshot_;
}

std::size_t DrawHistory::RowCount() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

AttributeTablePtr DrawHistory::CurrentTable() const {
  std::lock_guard lock(mutex_);
  return table_;
}

std::string DrawHistory::TableYear() const {
  std::lock_guard lock(mutex_);
  return tableYear_;
}

std::string DrawHistory::AttributeYearText() const {
  std::lock_guard lock(mutex_);
  return attributeYearText_;
}

bool DrawHistory::LunarChecked() const {
  std::lock_guard lock(mutex_);
  return lunarChecked_;
}

void DrawHistory::Clear() {
  std::lock_guard lock(mutex_);
  rows_.clear();
  RowsChangedLocked();
}

void DrawHistory::AppendDraw(std::string_view period, std::string_view numbers) {
  const std::vector<std::string_view> parts = SevenNumbers(numbers);
  const std::string year = YearOfPeriod(period);

  std::lock_guard lock(mutex_);
  DrawRecord& record = rows_.emplace_back();
  record.period = std::string(period);
  // A correction or the user may have left the table of another year (or of
  // another lunarChecked state) in place while tableYear still names this
  // year; the row is always decorated with its own year's table.
  if (year != tableYear_ || attributeYearText_ != year || tableBuiltLunarChecked_ != lunarChecked_) {
    WriteAttributeYearLocked(year);
  }
  tableYear_ = year;
  DecorateRowLocked(record, parts);
  RowsChangedLocked();
}

bool DrawHistory::DecorateRow(std::size_t row, std::string_view numbers) {
  const std::vector<std::string_view> parts = SevenNumbers(numbers);
  std::lock_guard lock(mutex_);
  if (row >= rows_.size() || !DecorateRowLocked(rows_[row], parts)) return false;
  RowsChangedLocked();
  return true;
}

void DrawHistory::ApplyCorrections(const std::vector<DrawCorrection>& corrections) {
  std::lock_guard lock(mutex_);
  for (const DrawCorrection& correction : corrections) {
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [&](const DrawRecord& record) { return record.period == correction.period; });
    if (row == rows_.end()) continue;
    // The table is rebuilt for the corrected draw's year even when it is
    // already that year's; a text of fewer than seven numbers changes no cell.
    WriteAttributeYearLocked(YearOfPeriod(correction.period));
    DecorateRowLocked(*row, SevenNumbers(correction.numbers));
  }
  RowsChangedLocked();
}

bool DrawHistory::DeleteRow(std::size_t row) {
  std::lock_guard lock(mutex_);
  if (row >= rows_.size()) return false;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  RowsChangedLocked();
  return true;
}

void DrawHistory::SetLunarChecked(bool checked) {
  std::lock_guard lock(mutex_);
  lunarChecked_ = checked;
}

void DrawHistory::WriteAttributeYear(std::string_view yearText) {
  std::lock_guard lock(mutex_);
  WriteAttributeYearLocked(yearText);
}

void DrawHistory::ShowYear(std::string_view year) {
  std::lock_guard lock(mutex_);
  tableYear_ = std::string(year);
  WriteAttributeYearLocked(year);
}

bool DrawHistory::ShowLunarDate(const CivilDate& date) {
  std::lock_guard lock(mutex_);
  AttributeTablePtr table = builder_.SetDateAndFillLabels(date);
  if (!table) return false;
  table_ = std::move(table);
  return true;
}

CivilDate DrawHistory::LunarDate() const {
  std::lock_guard lock(mutex_);
  return builder_.lunarDate();
}

void DrawHistory::WriteAttributeYearLocked(std::string_view yearText) {
  attributeYearText_ = std::string(yearText);
  tableBuiltLunarChecked_ = lunarChecked_;
  if (AttributeTablePtr table = builder_.RebuildAttributes(yearText, lunarChecked_)) table_ = std::move(table);
}

bool DrawHistory::DecorateRowLocked(DrawRecord& record, const std::vector<std::string_view>& parts) const {
  if (parts.size() < 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    record.cells[i] = PadNumberText(parts[i]);
    record.backgrounds[i] = DrawGridBackground(WaveOf(record.cells[i]));
  }
  const std::string special = record.cells[6];
  record.cells[6] = special + " " + std::string(table_->ElementOf(special)) + std::string(table_->ZodiacOf(special));
  return true;
}

}  // namespace stellix

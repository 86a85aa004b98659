/*
 * Serves the verification rows (HistoryRow) as a flat four-column Qt table: period, actual value,
 * prediction and a hit mark. Column heads and widths come from kColumns in enum order. SetRows
 * swaps in a whole vector under a model reset, so the model never changes row by row.
 */
#include "search/windows/HistoryRowsModel.h"
#include "ui/ProgramLanguage.h"

#include <array>
#include <utility>

namespace stellix {

namespace {
struct ColumnHead {
  const char* header;
  int width;
};
constexpr std::array<ColumnHead, HistoryRowsModel::kColumnCount> kColumns = {{
    {"期号", 50},
    {"特码", 60},
    {"参考方案", 200},
    {"验证", 40},
}};
}  // namespace

int HistoryRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant HistoryRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return {};
  const HistoryRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case kPeriod:
      return QString::fromStdString(row.period);
    case kActual:
      return ui::ShownText(row.actual);
    case kPrediction:
      return ui::ShownText(row.prediction);
    case kMark:
      // The hit flag is shown as one of two marks; there is no third state for an unverified row.
      return row.hit ? QStringLiteral("√") : QStringLiteral("×");
    default:
      return {};
  }
}

QVariant HistoryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return ui::Tr(kColumns[static_cast<std::size_t>(section)].header);
}

int HistoryRowsModel::ColumnWidth(int column) { return kColumns[static_cast<std::size_t>(column)].width; }

// Taking the vector by value lets a caller move its rows in. An empty vector clears the list, as
// RebuildHistory does on a refused formula.
void HistoryRowsModel::SetRows(std::vector<HistoryRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

}  // namespace stellix

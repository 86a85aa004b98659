/*
 * Serves the grid from the snapshot it holds: row and column counts, display texts in the
 * program's language, backgrounds for the number columns and the header captions. A model reset
 * around each new snapshot makes the view read everything again.
 */
#include "draws/windows/DrawTableModel.h"

#include <QColor>

#include "ui/Colours.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

const QStringList& DrawTableModel::HeaderTexts() {
  static const QStringList texts = {"开奖期号", "平1", "平2", "平3", "平4", "平5", "平6", "特码"};
  return texts;
}

void DrawTableModel::SetSnapshot(DrawSnapshot snapshot) {
  beginResetModel();
  snapshot_ = std::move(snapshot);
  endResetModel();
}

int DrawTableModel::rowCount(const QModelIndex& parent) const {
  // No snapshot means zero rows, and a valid parent has none because the table is flat.
  return parent.isValid() || !snapshot_ ? 0 : static_cast<int>(snapshot_->size());
}

int DrawTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant DrawTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !snapshot_ || index.row() >= static_cast<int>(snapshot_->size())) return {};
  const DrawRecord& record = (*snapshot_)[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  if (role == Qt::DisplayRole) {
    // Column 0 is the period; columns 1 to 7 map to cells 0 to 6, so column 7, the special number,
    // reads cells[6].
    return ui::ShownText(column == 0 ? record.period : record.cells[static_cast<std::size_t>(column - 1)]);
  }
  if (role == Qt::BackgroundRole && column > 0) {
    const auto cell = static_cast<std::size_t>(column - 1);
    // An empty cell gets no background, so the view's default shows there instead of a wave
    // colour.
    if (record.cells[cell].empty()) return {};
    return ui::ToQColor(record.backgrounds[cell]);
  }
  return {};
}

QVariant DrawTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns) {
    return ui::ShownText(HeaderTexts()[section]);
  }
  return {};
}

}  // namespace stellix

/*
 * Table model over one shared attribute table. SetTable swaps the table inside a model reset so
 * attached views query every cell again. Without a table, every cell is empty but still reports
 * its alignment and font.
 */
#include "attributes/windows/YearGridModel.h"

#include <QFont>

#include "ui/Colours.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

void YearGridModel::SetTable(AttributeTablePtr table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int YearGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: child indexes have no rows, and the top level is always 8 x 13 whatever the
  // table holds.
  return parent.isValid() ? 0 : NumberAttributeTable::kGridRows;
}

int YearGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : NumberAttributeTable::kGridColumns;
}

QVariant YearGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // Row 1 holds the title in column 1; the view merges row 1 into it.
      if (!table_) return {};
      return ui::ShownText(table_->grid[index.row()][index.column()].text);
    case Qt::BackgroundRole: {
      if (!table_) return {};
      const YearGridCell& cell = table_->grid[index.row()][index.column()];
      // Cells never given a wave colour fall back to the view's own background.
      if (!cell.hasBackground) return {};
      return ui::ToQColor(cell.background);
    }
    case Qt::TextAlignmentRole:
      // Rows 0..5 are centred; rows 6 and 7, the last two number rows, are left-aligned.
      if (index.row() <= 5) return int(Qt::AlignCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole: {
      QFont font;
      font.setPixelSize(24);
      return font;
    }
    default:
      return {};
  }
}

}  // namespace stellix

#pragma once
// The rows of the found-formula list (找公式列表框): one row per listed
// formula, the newest on top, with the columns 搜索出的公式, 准确率, 机会水平
// and p (the accuracy is never shown without what luck gives over the same
// periods), 下期参考, 连对 and 连错.

#include <QAbstractTableModel>
#include <vector>

#include "search/FormulaSearch.h"

namespace stellix {

class FoundFormulaModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFormula, kAccuracy, kChance, kPValue, kNext, kHitRun, kMissRun, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The newly listed row goes on top.
  void InsertTop(const SearchRow& row);
  void Clear();
  const SearchRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  // The header widths in pixels, by column.
  static int ColumnWidth(int column);

 private:
  std::vector<SearchRow> rows_;  // rows_[0] is the top row
};

}  // namespace stellix

#pragma once
// The rows of the verification list (验证列表框) behind the history view:
// one row per verified period, the newest target period on top, with the
// columns 期号, 特码, 参考方案 and 验证 ("√" or "×"). The list is never shown;
// it holds what the last rebuild verified, period by period.

#include <QAbstractTableModel>
#include <vector>

#include "search/FormulaHistoryView.h"

namespace stellix {

class HistoryRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kPeriod, kActual, kPrediction, kMark, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Replaces every row (rows[0] is the top row).
  void SetRows(std::vector<HistoryRow> rows);

  static int ColumnWidth(int column);

 private:
  std::vector<HistoryRow> rows_;
};

}  // namespace stellix

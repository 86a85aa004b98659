#pragma once
// The grid of every verified period of a back-test (期号, 预测, 开奖, 命中,
// 覆盖), oldest first, over the result the page shows.

#include <QAbstractTableModel>
#include <memory>

#include "stats/Backtest.h"

namespace stellix {

class BacktestPeriodModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = 5;

  using QAbstractTableModel::QAbstractTableModel;

  // Shows these periods (the page keeps the result alive); nullptr: none.
  void SetResult(const BacktestResult* result);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const BacktestResult* result_ = nullptr;
};

}  // namespace stellix

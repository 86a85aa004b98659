#pragma once
// The grid of every verified period of a back-test (期号, 预测, 开奖, 命中,
// 覆盖), oldest first, over the result the formula part shows.

#include <QAbstractTableModel>
#include <memory>

#include "stats/Backtest.h"

namespace stellix {

class BacktestPeriodModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = static_cast<int>(kBacktestHeaders.size());

  using QAbstractTableModel::QAbstractTableModel;

  // Shows these periods; null: none.
  void SetResult(std::shared_ptr<const BacktestResult> result);
  // The result shown; null when none is.
  const BacktestResult* result() const { return result_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const BacktestResult> result_;
};

}  // namespace stellix

#pragma once
// The table of the statistics page over one computed ItemStatistics: item,
// 出现次数, 出现率%, 理论%, 当前遗漏, 最大遗漏, 冷热 (热 in red for the hottest
// items, 冷 in blue for the coldest; the page's legend says the rule). SortRole gives each column's value as a number,
// so a sort proxy orders every column by value (the item column by item order).

#include <QAbstractTableModel>

#include <memory>

#include "stats/ItemStatistics.h"

namespace stellix {

class StatisticsTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 7;
  static constexpr int SortRole = Qt::UserRole;
  static const QColor& HotColour();
  static const QColor& ColdColour();

  using QAbstractTableModel::QAbstractTableModel;

  void SetStatistics(std::shared_ptr<const ItemStatistics> statistics);
  const ItemStatistics* statistics() const { return statistics_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const ItemStatistics> statistics_;
};

}  // namespace stellix

#pragma once
// The year grid 高级表格1 as a model over one immutable attribute table:
// 8 rows x 13 columns, texts and wave backgrounds as the table's grid holds
// them, rows 0..5 centred, font height 24.

#include <QAbstractTableModel>

#include "attributes/NumberAttributeTable.h"

namespace stellix {

class YearGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetTable(AttributeTablePtr table);
  const AttributeTablePtr& table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  AttributeTablePtr table_;
};

}  // namespace stellix

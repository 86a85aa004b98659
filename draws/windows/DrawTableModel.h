#pragma once
// The draw grid 开奖高级表格 as a model over one snapshot of the draw
// history: row r is the snapshot's row r (the newest draw first), columns
// 期号, 平1..平6, 特码, with the texts and wave backgrounds the history's
// rows carry. The header texts are the grid's row 0, which the view keeps
// in sight while the draws scroll.

#include <QAbstractTableModel>
#include <QStringList>

#include "domain/DrawRecord.h"

namespace stellix {

class DrawTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 8;
  // "开奖期号", "平1" .. "平6", "特码": the source texts; the header shows them
  // in the program's language.
  static const QStringList& HeaderTexts();

  using QAbstractTableModel::QAbstractTableModel;

  // Shows a new snapshot (null: no rows).
  void SetSnapshot(DrawSnapshot snapshot);
  const DrawSnapshot& snapshot() const { return snapshot_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DrawSnapshot snapshot_;
};

}  // namespace stellix

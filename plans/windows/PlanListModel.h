#pragma once
// The plan list 方案列表 as a view over the core's PlanList: one row per
// plan, its name and its plan text. Refresh() brings the view in step with
// the list after a change, row by row, so the current row and the selection
// of unchanged rows stay where they are.

#include <QAbstractTableModel>
#include <vector>

#include "plans/PlanList.h"

namespace stellix {

class PlanListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kName, kText, kColumnCount };

  PlanListModel(const PlanList& plans, QObject* parent = nullptr);

  // Shows the list afresh (a new kind's list): no row is current.
  void Reload();
  // Reads the list again: rows added or removed at the end, changed texts
  // and names rewritten in place.
  void Refresh();
  // The plan text of a row ("" for no such row).
  std::string PlanText(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const PlanList& plans_;
  std::vector<PlanItem> shown_;  // what the view shows: the list at the last Refresh
};

}  // namespace stellix

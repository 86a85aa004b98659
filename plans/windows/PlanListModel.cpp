/*
 * Keeps a copy of the core list's items in shown_, so the view reads a snapshot rather than the
 * live list. Reload replaces that copy with a model reset. Refresh compares it with the list and
 * reports only the removed tail, the changed rows and the appended tail.
 */
#include "plans/windows/PlanListModel.h"
#include "ui/ProgramLanguage.h"

#include <QString>
#include <algorithm>

namespace stellix {

PlanListModel::PlanListModel(const PlanList& plans, QObject* parent) : QAbstractTableModel(parent), plans_(plans) {
  shown_ = plans_.Items();
}

void PlanListModel::Reload() {
  beginResetModel();
  shown_ = plans_.Items();
  endResetModel();
}

void PlanListModel::Refresh() {
  std::vector<PlanItem> items = plans_.Items();
  const int before = static_cast<int>(shown_.size());
  const int after = static_cast<int>(items.size());
  // Shrinking drops the tail first, so the compare loop sees only rows both lists have; with 5
  // rows shown and 3 now, rows 3 to 4 are removed.
  if (after < before) {
    beginRemoveRows({}, after, before - 1);
    shown_.resize(items.size());
    endRemoveRows();
  }
  const int kept = std::min(before, after);
  for (int row = 0; row < kept; ++row) {
    if (shown_[static_cast<std::size_t>(row)] == items[static_cast<std::size_t>(row)]) continue;
    shown_[static_cast<std::size_t>(row)] = items[static_cast<std::size_t>(row)];
    // One signal covers both columns of a changed row; equal rows send nothing, so their selection
    // stays put.
    emit dataChanged(index(row, kName), index(row, kText));
  }
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    // The rows below before were already made equal above, so assigning the whole list only adds
    // the new tail; with 3 rows shown and 5 now, rows 3 and 4 are inserted.
    shown_.assign(items.begin(), items.end());
    endInsertRows();
  }
}

std::string PlanListModel::PlanText(int row) const {
  if (row < 0 || row >= static_cast<int>(shown_.size())) return {};
  return shown_[static_cast<std::size_t>(row)].text;
}

int PlanListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int PlanListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant PlanListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= static_cast<int>(shown_.size())) return {};
  const PlanItem& item = shown_[static_cast<std::size_t>(index.row())];
  return QString::fromStdString(index.column() == kName ? item.name : item.text);
}

QVariant PlanListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == kName ? ui::Tr("方案列表") : ui::Tr("【双击进入方案管理】");
}

}  // namespace stellix

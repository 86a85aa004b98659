#include "stats/windows/BacktestPeriodModel.h"

#include <QColor>

namespace stellix {

void BacktestPeriodModel::SetResult(const BacktestResult* result) {
  beginResetModel();
  result_ = result;
  endResetModel();
}

int BacktestPeriodModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || result_ == nullptr) return 0;
  return static_cast<int>(result_->periods.size());
}

int BacktestPeriodModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant BacktestPeriodModel::data(const QModelIndex& index, int role) const {
  if (result_ == nullptr || !index.isValid() || index.row() >= rowCount()) return {};
  const BacktestPeriod& period = result_->periods[static_cast<std::size_t>(index.row())];
  if (role == Qt::ForegroundRole && index.column() == 3) return QColor(period.hit ? Qt::red : Qt::darkGray);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return QString::fromStdString(period.period);
    case 1:
      return QString::fromStdString(period.prediction);
    case 2:
      return QString::fromStdString(period.actual);
    case 3:
      return period.hit ? QStringLiteral("对") : QStringLiteral("错");
    case 4:
      return period.covered;
  }
  return {};
}

QVariant BacktestPeriodModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeaders[kColumnCount] = {"期号", "预测", "开奖", "命中", "覆盖"};
  return section >= 0 && section < kColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

}  // namespace stellix

/*
 * Qt table model over one shared back-test result. Each period is a row, and the columns are
 * period, prediction, actual draw, hit text and covered count. The hit column is red for hits and
 * dark grey for misses. SetResult swaps the result inside a model reset, so attached views reread
 * everything.
 */
#include "stats/windows/BacktestPeriodModel.h"
#include "ui/ProgramLanguage.h"

#include <QColor>

namespace stellix {

namespace {

// The size is passed explicitly because a string_view need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void BacktestPeriodModel::SetResult(std::shared_ptr<const BacktestResult> result) {
  // The swap happens between begin and end reset, so views never read rows of the old result
  // against the new one.
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

int BacktestPeriodModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table: any valid parent has no children, and with no result there are no
  // rows.
  if (parent.isValid() || result_ == nullptr) return 0;
  return static_cast<int>(result_->periods.size());
}

int BacktestPeriodModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant BacktestPeriodModel::data(const QModelIndex& index, int role) const {
  // Checking the row against rowCount guards against indexes left over from before a reset.
  if (result_ == nullptr || !index.isValid() || index.row() >= rowCount()) return {};
  const BacktestPeriod& period = result_->periods[static_cast<std::size_t>(index.row())];
  // Only the hit column is coloured; every other role besides display returns nothing.
  if (role == Qt::ForegroundRole && index.column() == 3) return QColor(period.hit ? Qt::red : Qt::darkGray);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return Text(period.period);
    case 1:
      return ui::ShownText(period.prediction);
    case 2:
      return ui::ShownText(period.actual);
    case 3:
      return ui::ShownText(BacktestHitText(period.hit));
    case 4:
      return period.covered;
  }
  return {};
}

QVariant BacktestPeriodModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display headers have text, taken from kBacktestHeaders by column.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return ui::ShownText(kBacktestHeaders[static_cast<std::size_t>(section)]);
}

}  // namespace stellix

/*
 * Presents a TrendGrid as a flat table whose rows are the grid's draw rows followed by
 * kSummaryRows summary rows, and whose columns are the period followed by one column per item.
 * SetGrid works out each item's shown label and ball colour once per grid, inside a model reset,
 * so data() only indexes those lists. data() sends every row at or past the draw count to
 * SummaryData, which gives the summary look to all its columns and picks the figure by summary
 * row.
 */
#include "stats/windows/TrendGridModel.h"

#include <QColor>
#include <QFont>

#include "domain/Wave.h"
#include "stats/TrendGrid.h"
#include "text/NumberText.h"
#include "ui/Colours.h"
#include "ui/ProgramLanguage.h"

namespace stellix {
namespace {

const QColor kSummaryBackground(255, 248, 220);
const QColor kOmissionText(150, 150, 150);

}  // namespace

QColor TrendGridModel::ItemBallColour() { return QColor(230, 110, 20); }

void TrendGridModel::SetGrid(std::shared_ptr<const TrendGrid> grid) {
  beginResetModel();
  grid_ = std::move(grid);
  ballColours_.clear();
  labels_.clear();
  if (grid_) {
    // The Special and Regular kinds have number labels, whose wave decides the ball's colour; the
    // balls of every other kind share ItemBallColour.
    const bool numbers = grid_->kind() == StatItemKind::Special || grid_->kind() == StatItemKind::Regular;
    for (const std::string& label : grid_->Labels()) {
      labels_ << ui::ShownText(label);
      ballColours_.push_back(numbers ? ui::ToQColor(DrawGridBackground(WaveOf(label))) : ItemBallColour());
    }
  }
  endResetModel();
}

int TrendGridModel::rowCount(const QModelIndex& parent) const {
  // A grid of 30 draws gives 34 rows; a valid parent gets 0 rows, so the table stays flat.
  return parent.isValid() || !grid_ ? 0 : static_cast<int>(grid_->RowCount()) + kSummaryRows;
}

int TrendGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !grid_ ? 0 : static_cast<int>(grid_->ItemCount()) + 1;
}

QVariant TrendGridModel::data(const QModelIndex& index, int role) const {
  // Indexes at or beyond the current counts get an empty answer, and so does any index when no
  // grid is set.
  if (!index.isValid() || !grid_ || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  const int draws = static_cast<int>(grid_->RowCount());
  // With 30 draws, model row 31 becomes summary row 1, the mean omission.
  if (index.row() >= draws) return SummaryData(index.row() - draws, index.column(), role);
  const auto row = static_cast<std::size_t>(index.row());
  if (index.column() == 0)
    return role == Qt::DisplayRole ? QVariant(QString::fromStdString(grid_->Period(row))) : QVariant();
  const auto item = static_cast<std::size_t>(index.column() - 1);
  const bool out = grid_->CameOut(row, item);
  if (role == Qt::DisplayRole)
    return out ? QVariant(labels_[index.column() - 1]) : QVariant(grid_->Omission(row, item));
  // BallColourRole is answered only for a cell whose item came out, and the delegate draws a ball
  // only when it gets that answer.
  if (role == BallColourRole && out) return ballColours_[item];
  if (role == Qt::ForegroundRole && !out) return kOmissionText;
  return {};
}

QVariant TrendGridModel::SummaryData(int summaryRow, int column, int role) const {
  if (role == SummaryRole) return true;
  if (role == Qt::BackgroundRole) return kSummaryBackground;
  if (role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role != Qt::DisplayRole) return {};
  if (column == 0) return ui::ShownText(TrendSummaryCaptions()[static_cast<std::size_t>(summaryRow)]);
  const TrendSummary& summary = grid_->Summary();
  const auto item = static_cast<std::size_t>(column - 1);
  // Summary rows 0 to 3 hold the count, the mean omission (as text, through FigureText), the
  // longest omission and the longest run.
  switch (summaryRow) {
    case 0:
      return summary.count[item];
    case 1:
      return QString::fromStdString(FigureText(summary.meanOmission[item]));
    case 2:
      return summary.maxOmission[item];
    default:
      return summary.maxRun[item];
  }
}

QVariant TrendGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !grid_) return {};
  if (section == 0) return ui::Tr("期号");
  // Sections past the cached labels get an empty header.
  return section - 1 < labels_.size() ? QVariant(labels_[section - 1]) : QVariant();
}

}  // namespace stellix

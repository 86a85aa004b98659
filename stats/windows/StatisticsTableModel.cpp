/*
 * Serves one shared ItemStatistics as a seven-column table. It gives display text for reading, a
 * numeric SortRole value for the page's sort proxy, a colour on the 冷热 column only, and centred
 * text in every cell. SetStatistics swaps the figures in a model reset, and the headers follow the
 * kind being shown.
 */
#include "stats/windows/StatisticsTableModel.h"

#include <QColor>

#include "stats/StatCsv.h"
#include "ui/ProgramLanguage.h"
#include "text/NumberText.h"
#include "ui/Utf8Text.h"

namespace stellix {

const QColor& StatisticsTableModel::HotColour() {
  // A function-local static gives one colour object shared by every call, built on first use.
  static const QColor colour(Qt::red);
  return colour;
}

const QColor& StatisticsTableModel::ColdColour() {
  static const QColor colour(Qt::blue);
  return colour;
}

void StatisticsTableModel::SetStatistics(std::shared_ptr<const ItemStatistics> statistics) {
  // A full reset is used because the new figures can change both the row count and the kind.
  beginResetModel();
  statistics_ = std::move(statistics);
  endResetModel();
}

int StatisticsTableModel::rowCount(const QModelIndex& parent) const {
  // No figures means no rows. A valid parent is a child query, which a flat table answers with 0.
  return parent.isValid() || !statistics_ ? 0 : static_cast<int>(statistics_->items.size());
}

int StatisticsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant StatisticsTableModel::data(const QModelIndex& index, int role) const {
  // A row beyond the item count returns nothing.
  if (!index.isValid() || !statistics_ || index.row() >= rowCount()) return {};
  const ItemFigures& figures = statistics_->items[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case 0:
        return ui::ShownText(figures.item);
      case 1:
        return figures.count;
      case 2:
        // Percents are shown through FigureText, while SortRole returns the raw double, so sorting
        // stays numeric whatever the text looks like.
        return QString::fromStdString(FigureText(figures.percent));
      case 3:
        return QString::fromStdString(FigureText(figures.expectedPercent));
      case 4:
        return figures.omission;
      case 5:
        return figures.maxOmission;
      case 6:
        return ui::ShownText(HeatText(figures.heat));
    }
  } else if (role == SortRole) {
    switch (index.column()) {
      case 0:
        // The item column sorts by its row, so sorting it ascending restores the computed item
        // order.
        return index.row();
      case 1:
        return figures.count;
      case 2:
        return figures.percent;
      case 3:
        return figures.expectedPercent;
      case 4:
        return figures.omission;
      case 5:
        return figures.maxOmission;
      case 6:
        // Hot is 2, Plain 1 and Cold 0, so sorting 冷热 descending puts hot items first.
        return figures.heat == ItemHeat::Hot ? 2 : figures.heat == ItemHeat::Plain ? 1 : 0;
    }
  } else if (role == Qt::ForegroundRole) {
    // Only the mark is coloured: a red or blue item name (红波, 蓝波) would
    // read as hot or cold.
    if (index.column() != 6) return {};
    if (figures.heat == ItemHeat::Hot) return HotColour();
    if (figures.heat == ItemHeat::Cold) return ColdColour();
  } else if (role == Qt::TextAlignmentRole) {
    // Every cell in every column is centred.
    return static_cast<int>(Qt::AlignCenter);
  }
  return {};
}

QVariant StatisticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  // Before any figures arrive, the headers use Special's names, so the empty table still shows
  // titles.
  const StatItemKind kind = statistics_ ? statistics_->kind : StatItemKind::Special;
  return ui::ShownText(StatisticsHeaders(kind)[static_cast<std::size_t>(section)]);
}

}  // namespace stellix

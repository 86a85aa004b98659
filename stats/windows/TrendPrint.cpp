/*
 * Turns the trend model into a PrintDocument: a table of the model's texts with ball colours from
 * BallColourRole, with column widths and row height matching the on-screen view. For a
 * single-valued kind each draw row records the column of its ball, so the pages can join the balls
 * with lines. The title gives the kind, the first and last period and the number of draws. Without
 * a grid the document has only a title.
 */
#include "stats/windows/TrendPrint.h"

#include <QCoreApplication>

#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"

namespace stellix {

ui::PrintDocument TrendDocument(const TrendGridModel& model) {
  ui::PrintDocument document;
  const TrendGrid* grid = model.grid();
  const QString name = QCoreApplication::translate("Printing", "走势图");
  if (grid == nullptr) {
    document.title = ui::PrintTitle(name, {}, {}, {}, 0);
    return document;
  }
  // Every column gets the item width, and column 0 gets the period width.
  std::vector<double> widths(static_cast<std::size_t>(model.columnCount()), TrendGridView::kItemWidth);
  if (!widths.empty()) widths.front() = TrendGridView::kPeriodWidth;
  document.table = ui::TableOfModel(model, widths, TrendGridModel::BallColourRole);
  document.table.rowHeight = TrendGridView::kRowHeight;
  if (IsSingleValued(grid->kind())) {
    // The list covers every table row, summary rows included, with -1 meaning there is no ball to
    // join; only draw rows that have an item are set.
    document.table.joined.assign(document.table.rows.size(), -1);
    for (std::size_t row = 0; row < grid->RowCount(); ++row) {
      const int item = grid->SingleItem(row);
      if (item >= 0) document.table.joined[row] = TrendGridModel::ItemColumn(static_cast<std::size_t>(item));
    }
  }
  const std::size_t rows = grid->RowCount();
  document.title = ui::PrintTitle(name,
                                  QString::fromUtf8(StatItemCaption(grid->kind()).data(),
                                                    static_cast<qsizetype>(StatItemCaption(grid->kind()).size())),
                                  rows ? QString::fromStdString(grid->Period(0)) : QString(),
                                  rows ? QString::fromStdString(grid->Period(rows - 1)) : QString(),
                                  static_cast<int>(rows));
  return document;
}

}  // namespace stellix

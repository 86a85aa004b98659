/*
 * Records the chart canvas through a painter and turns the verification grid into a printed table,
 * titled with the lottery kind and the span of draws the grid holds.
 */
#include "plans/windows/ChartPrint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTableView>

#include "ui/PrintedTable.h"

namespace stellix {

ui::PrintDocument ChartDocument(QWidget& canvas, const QTableView& grid, const QString& kind) {
  ui::PrintDocument document;
  QPainter recorder(&document.figure);
  canvas.render(&recorder);
  recorder.end();
  document.figureSize = canvas.size();
  document.table = ui::TableOfView(grid);
  // Row 0 is the prediction row; the draws follow, newest first.
  const auto& rows = document.table.rows;
  // With a prediction row and 30 draws, the title runs from the oldest draw (last row) to the
  // newest (row 1) and counts 30; with no draw row both ends are empty.
  const bool draws = rows.size() > 1 && !rows[1].empty();
  document.title = ui::PrintTitle(QCoreApplication::translate("Printing", "Stellix泄漏图"), kind,
                                  draws ? rows.back().front().text : QString(),
                                  draws ? rows[1].front().text : QString(), static_cast<int>(rows.size()) - 1);
  return document;
}

}  // namespace stellix

/*
 * Builds the print document of the statistics page from the shown figures, the draw history, the
 * table view and the chart widget.
 */
#include "stats/windows/StatisticsPrint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTableView>

#include "stats/ItemStatistics.h"
#include "ui/PrintedTable.h"

namespace stellix {

ui::PrintDocument StatisticsDocument(const ItemStatistics& statistics, const DrawRows& draws, const QTableView& table,
                                     QWidget& chart) {
  ui::PrintDocument document;
  const std::string_view kind = StatItemCaption(statistics.kind);
  // Periods are named only when the range is positive and fits the history. With a range of 30,
  // the first period is draws[29], the oldest draw counted, and the last is draws.front(), the
  // newest.
  const bool periods = statistics.range > 0 && statistics.range <= draws.size();
  document.title = ui::PrintTitle(QCoreApplication::translate("Printing", "号码统计"),
                                  QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())),
                                  periods ? QString::fromStdString(draws[statistics.range - 1].period) : QString(),
                                  periods ? QString::fromStdString(draws.front().period) : QString(),
                                  static_cast<int>(statistics.range));
  // The chart paints into the document's figure through a QPainter, which is ended before the size
  // and table are filled in.
  QPainter recorder(&document.figure);
  chart.render(&recorder);
  recorder.end();
  document.figureSize = chart.size();
  document.table = ui::TableOfView(table);
  return document;
}

}  // namespace stellix

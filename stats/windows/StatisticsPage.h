#pragma once
// The page "号码统计": the range box and the item combo, the table of every
// item's figures (sortable by every column; the hottest five red, the
// coldest five blue) and a bar chart of the counts with a line at the
// expected count. A click on a table row selects its bar, and a click on a
// bar selects its row. 导出CSV writes the table, 保存图片 the chart; 打印…
// and 导出PDF… print the chart and the table (StatisticsPrint).
//
// The figures are computed on the page's worker road from a snapshot of the
// draw history, so the window never waits; Refresh() after every load,
// correction and kind switch shows the grid the user sees.

#include <QWidget>

#include <memory>

#include "stats/ItemStatistics.h"
#include "ui/WorkerRoad.h"

class QBarSet;
class QChart;
class QChartView;
class QSortFilterProxyModel;

namespace Ui {
class StatisticsPage;
}

namespace stellix {

class DrawHistory;
class StatPageInputs;
class StatisticsTableModel;

class StatisticsPage : public QWidget {
  Q_OBJECT
 public:
  StatisticsPage(DrawHistory& history, QWidget* parent = nullptr);
  ~StatisticsPage() override;

  // Recomputes the figures from the history as it is now.
  void Refresh();
  // A refresh is running (its figures are not shown yet).
  bool Busy() const { return road_.Busy(); }
  // The figures shown; null before the first refresh.
  const ItemStatistics* Shown() const;

  void ExportCsv();
  void SaveChartImage();
  void Print();
  void ExportPdf();

 signals:
  // New figures are shown.
  void refreshed();

 private:
  void Show(std::shared_ptr<const ItemStatistics> statistics);
  void ShowChart(const ItemStatistics& statistics);
  void SelectBarOfRow(const QModelIndex& proxyIndex);
  void SelectRowOfBar(int item);

  DrawHistory& history_;
  std::unique_ptr<Ui::StatisticsPage> ui_;
  StatPageInputs* inputs_;
  StatisticsTableModel* model_;
  QSortFilterProxyModel* sorted_;
  QChart* chart_;
  QChartView* chartView_;
  QBarSet* bars_ = nullptr;
  WorkerRoad road_{this};
};

}  // namespace stellix

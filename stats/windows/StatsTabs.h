#pragma once
// The two statistics tabs at the end of the main window's 选择夹2: "号码统计"
// and "走势图", over the program's draw history. Refresh() after every load
// and correction; a visit of either tab refreshes it too, so a row dropped
// from the draw grid is never counted.

#include <QObject>

class QTabWidget;

namespace stellix {

class DrawHistory;
class StatisticsPage;
class TrendPage;

class StatsTabs : public QObject {
  Q_OBJECT
 public:
  StatsTabs(QTabWidget& tabs, DrawHistory& history);

  StatisticsPage& statisticsPage() { return *statistics_; }
  TrendPage& trendPage() { return *trend_; }

  void Refresh();

 private:
  StatisticsPage* statistics_;
  TrendPage* trend_;
};

}  // namespace stellix

#pragma once
// BacktestPage: the tab "回测" — does a formula, or the search itself, beat
// chance? Two parts on an inner tab control:
//
// - 公式回测: one formula (the box is filled from 公式编辑框 whenever the tab
//   is shown) verified over the whole history or the newest N draws, as
//   the search verifies it; the totals against the chance level with the
//   exact p-value, a line chart of the rolling accuracy and rolling chance,
//   and the grid of every period, exportable as CSV.
// - 搜索回测: the walk-forward test of the search tab's settings; one row
//   and one chart point per fold as each fold ends, the totals at the end.
//   The stop button keeps the folds already done.
//
// Both run on the page's worker roads, never on the window thread; a load
// (a kind switch included) cancels them and clears what they showed, since
// it belonged to the draws before. Bad input opens the "信息：" box and
// starts nothing.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "domain/PredictKind.h"
#include "draws/DrawHistory.h"
#include "search/SearchSettings.h"
#include "stats/Backtest.h"
#include "stats/WalkForward.h"

class QChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace stellix {

class BacktestPeriodModel;
class WorkerRoad;
class SampleTimer;
template <typename T>
class ProgressSlot;

class BacktestPage : public QWidget {
  Q_OBJECT

 public:
  // currentFormula gives the text of 公式编辑框 when the tab is shown.
  BacktestPage(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings,
               std::function<QString()> currentFormula, QWidget* parent = nullptr);
  ~BacktestPage() override;

  // A favourite or a listed row sent here ("回测此公式"): the formula part
  // shows it with its kind and count and runs it. The caller shows the tab
  // first, since showing it fills the box from 公式编辑框.
  void BacktestFormula(const QString& formula, PredictKind kind, const QString& count);

  // Walk-forward runs started from now on use this many search workers
  // (0: one per core). For tests and measurements.
  void SetWalkForwardThreads(unsigned threads) { threads_ = threads; }

 public slots:
  // After every load: what the page showed belonged to the draws before.
  void DrawsChanged();

 signals:
  // The back-test's section of the status bar.
  void statusChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildFormulaPart();
  QWidget* BuildWalkForwardPart();
  void ShowDefaultCount();

  void StartFormulaBacktest();
  void ShowBacktest(const BacktestResult& result);
  void ExportCsv();

  void StartOrStopWalkForward();
  void StartWalkForward();
  void AddFold(const WalkForwardFold& fold);
  void EndWalkForward(const WalkForwardResult& result);
  void ShowWalkForwardRunning(bool running);
  void SampleProgress();

  DrawHistory& history_;
  std::shared_ptr<SearchSettings> searchSettings_;
  std::function<QString()> currentFormula_;
  unsigned threads_ = 0;

  QTabWidget* parts_ = nullptr;
  // 公式回测
  QLineEdit* formulaBox_ = nullptr;
  QComboBox* kindBox_ = nullptr;
  QLineEdit* countBox_ = nullptr;
  QLineEdit* rangeBox_ = nullptr;
  QLineEdit* windowBox_ = nullptr;
  QPushButton* startBacktest_ = nullptr;
  QPushButton* exportCsv_ = nullptr;
  QLabel* backtestSummary_ = nullptr;
  QChart* rollingChart_ = nullptr;
  QTableView* periodGrid_ = nullptr;
  BacktestPeriodModel* periods_ = nullptr;
  std::unique_ptr<BacktestResult> shown_;
  // 搜索回测
  QLineEdit* holdoutBox_ = nullptr;
  QLineEdit* foldsBox_ = nullptr;
  QLineEdit* formulasBox_ = nullptr;
  QLineEdit* seedBox_ = nullptr;
  QLineEdit* capBox_ = nullptr;
  QPushButton* startWalk_ = nullptr;
  QLabel* walkSummary_ = nullptr;
  QTableWidget* foldList_ = nullptr;
  QChart* foldChart_ = nullptr;
  std::vector<WalkForwardFold> folds_;
  int walkFolds_ = 0;  // F of the running or last walk-forward: its chart's fold axis reaches F
  bool walking_ = false;
  std::shared_ptr<std::stop_source> walkStop_;  // the running walk-forward's stop button

  std::unique_ptr<WorkerRoad> backtestRoad_;
  std::unique_ptr<WorkerRoad> walkRoad_;
  std::shared_ptr<ProgressSlot<std::pair<int, std::uint64_t>>> progress_;
  std::unique_ptr<SampleTimer> sampler_;
};

}  // namespace stellix

#pragma once
// The back-test page's part "公式回测": one formula verified over the whole
// history or the newest N draws, as the search verifies it; the totals
// against the chance level with the exact p-value, a line chart of the
// rolling accuracy and rolling chance, and the grid of every period,
// exportable as CSV. The test runs on the part's worker road, never on the
// window thread. Bad input opens the "信息：" box and starts nothing.

#include <QString>
#include <QWidget>

#include <memory>

#include "domain/PredictKind.h"
#include "stats/Backtest.h"
#include "ui/WorkerRoad.h"

class QChart;

namespace Ui {
class FormulaBacktestPart;
}

namespace stellix {

class BacktestPeriodModel;
class DrawHistory;
class SearchSettings;

class FormulaBacktestPart : public QWidget {
  Q_OBJECT

 public:
  // The count box starts with the search settings' count of the kind chosen.
  FormulaBacktestPart(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings, QWidget* parent = nullptr);
  ~FormulaBacktestPart() override;

  // Puts a formula into the formula box.
  void ShowFormula(const QString& formula);
  // Shows the formula with its kind and count and runs it.
  void BacktestFormula(const QString& formula, PredictKind kind, const QString& count);
  // Cancels a running test and empties what it showed.
  void Clear();

 signals:
  // The back-test's section of the status bar.
  void statusChanged(const QString& text);

 private:
  PredictKind Kind() const;
  void ShowDefaultCount();
  void Start();
  void Show(std::shared_ptr<const BacktestResult> result);
  void ExportCsv();

  DrawHistory& history_;
  std::shared_ptr<SearchSettings> searchSettings_;
  std::unique_ptr<Ui::FormulaBacktestPart> ui_;
  BacktestPeriodModel* periods_;
  QChart* rollingChart_;
  WorkerRoad road_{this};
};

}  // namespace stellix

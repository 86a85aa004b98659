#pragma once
// BacktestPage: the tab "回测" — does a formula, or the search itself, beat
// chance? Two parts on an inner tab control (回测选择夹), each its own
// widget: 公式回测 (FormulaBacktestPart), one formula over the history, its
// box filled from 公式编辑框 whenever the tab is shown; and 搜索回测
// (WalkForwardPart), the walk-forward test of the search tab's settings.
//
// Both run on their own worker roads, never on the window thread; a load
// (a kind switch included) cancels them and clears what they showed, since
// it belonged to the draws before.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "domain/PredictKind.h"

namespace Ui {
class BacktestPage;
}

namespace stellix {

class DrawHistory;
class FormulaBacktestPart;
class SearchSettings;
class WalkForwardPart;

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
  void SetWalkForwardThreads(unsigned threads);

 public slots:
  // After every load: what the page showed belonged to the draws before.
  void DrawsChanged();

 signals:
  // The back-test's section of the status bar.
  void statusChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<QString()> currentFormula_;
  std::unique_ptr<Ui::BacktestPage> ui_;
  FormulaBacktestPart* formulaPart_;
  WalkForwardPart* walkForwardPart_;
};

}  // namespace stellix

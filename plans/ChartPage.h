#pragma once
// The page "Stellix泄漏图": the prediction chart of the selected plan on its
// canvas, the plan list with its verification grid, and the plan search's
// controls. The page shows what the core computes: selecting a plan verifies
// it (VerifyPlan) and fills the grid and the chart (ShowPlanRow); the plan
// list is core.plans; the search is core.planSearch, driven by the button.
//
// A verification runs on a pool thread (5 × P predictions: about 0.03 ms
// at P 20 and 0.2 ms at P 100 on the real draws, but several milliseconds
// when P covers every draw); the grid is hidden until its result is shown.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "plans/PlanSearch.h"

namespace Ui {
class ChartPage;
}

namespace stellix {

class PlanSearchRunner;
struct PlanVerification;
class ProgramCore;
class VerificationGridModel;

class ChartPage : public QWidget {
  Q_OBJECT
 public:
  ChartPage(ProgramCore& core, QWidget* parent = nullptr);
  // Stops a running plan search and waits until it has stored its list.
  ~ChartPage() override;

  // 彩种透明标签: the lottery kind shown on the chart.
  void SetKindCaption(const QString& kindText);
  // Empties the nine chart labels the verification writes.
  void ClearChartLabels();
  // Shows core.plans as the list 方案列表 (after the kind's plans have
  // arrived there). The grid and the chart keep their content.
  void ReloadPlans();
  // A kind switch: the list, the verification grid and the chart are
  // emptied at once; the list and the plan search stay disabled until
  // ReloadPlans shows the new kind's plans.
  void BeginKind();

  // 方案期编辑框 and 找方案准确率, for the settings row.
  QString PlanPeriodText() const;
  void SetPlanPeriodText(const QString& text);
  QString PlanAccuracyText() const;
  void SetPlanAccuracyText(const QString& text);

  // What the button's searches run with (a seed and a candidate limit make
  // a run repeatable, for tests and benchmarks); none by default.
  void SetPlanSearchOptions(const PlanSearchOptions& options);

  static constexpr const char* kStartSearchCaption = "重新搜索方案";
  static constexpr const char* kStopSearchCaption = "停止搜索方案";

 signals:
  // The plan search's status bar section.
  void statusChanged(const QString& text);
  // Selecting a plan rewrote the formula search's period box (开奖期数编辑框,
  // on the search page) to the number of draws: its new text, for the box.
  void searchPeriodBoxRewritten(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpChart();
  void SetUpGrid();
  void SetUpPlanList();
  void SetUpSearch();

  // The current item of 方案列表 gained the focus: verify its plan and show
  // its prediction row.
  void OnPlanSelected();
  // The result of selection number `selection` (null: the grid keeps what it
  // holds): fills the grid, charts its prediction row and shows the grid.
  void ShowVerification(std::uint64_t selection, std::shared_ptr<const PlanVerification> verification);
  // The chart for row `gridRow` of the grid (1 the prediction row).
  void ShowRow(int gridRow);
  // Makes 方案列表 show core.plans again, its items updated in place; the
  // selection notifications stay quiet, so nothing is verified.
  void SyncPlanItems();
  void SelectPlan(int index);
  void OpenPlanManager();
  void OnSearchButton();

  ProgramCore& core_;
  std::unique_ptr<Ui::ChartPage> ui_;
  VerificationGridModel* model_ = nullptr;
  PlanSearchRunner* search_ = nullptr;
  PlanSearchOptions searchOptions_;
  bool settingCurrentCell_ = false;
  std::uint64_t selections_ = 0;  // plan selections made; the last one is shown
};

}  // namespace stellix

#pragma once
// The page "Stellix泄漏图": the prediction chart of the selected plan on its
// canvas, the plan list with its verification grid, and the plan search's
// controls. The page shows what the core computes: selecting a plan verifies
// it (VerifyPlan) and fills the grid and the chart (ShowPlanRow); the plan
// list is core.plans; the search is core.planSearch, driven by the button.
// 打印… and 导出PDF… print the chart and its grid (ChartPrint).
//
// A verification runs on a worker (5 × P predictions: about 0.03 ms
// at P 20 and 0.2 ms at P 100 on the real draws, but several milliseconds
// when P covers every draw); the grid is hidden until its result is shown.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "plans/PlanSearch.h"
#include "ui/WorkerRoad.h"

namespace Ui {
class ChartPage;
}

namespace stellix {

class PlanListModel;
class PlanSearchRunner;
struct PlanVerification;
class Database;
class DrawHistory;
class PlanList;
class PlanSearchSettings;
class SearchSettings;

// What the chart page shows and changes.
struct ChartPageSources {
  PlanList& plans;
  PlanSearch& planSearch;
  PlanSearchSettings& planSettings;
  DrawHistory& history;
  SearchSettings& searchSettings;  // its period count is clamped by a plan's verification
  Database* database;              // may be null: plan changes are then not stored
};
class VerificationGridModel;

class ChartPage : public QWidget {
  Q_OBJECT
 public:
  explicit ChartPage(ChartPageSources sources, QWidget* parent = nullptr);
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

  // 方案期编辑框 and 找方案准确率 show the core's plan settings (typing in
  // them changes those); the setters change the core's and show them.
  void ShowPlanSettings();
  QString PlanPeriodText() const;
  void SetPlanPeriodText(const QString& text);
  QString PlanAccuracyText() const;
  void SetPlanAccuracyText(const QString& text);

  // What the button's searches run with (a seed and a candidate limit make
  // a run repeatable, for tests and benchmarks); none by default.
  void SetPlanSearchOptions(const PlanSearchOptions& options);

  // Shows the print preview of the chart and its grid.
  void Print();
  // Asks for a PDF file and writes the chart and its grid to it.
  void ExportPdf();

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
  void SetUpPrinting();

  // The current item of 方案列表 gained the focus: verify its plan and show
  // its prediction row.
  void OnPlanSelected();
  // The result of the last selection (null: the grid keeps what it holds):
  // fills the grid, charts its prediction row and shows the grid.
  void ShowVerification(std::shared_ptr<const PlanVerification> verification);
  // The chart for row `gridRow` of the grid (1 the prediction row).
  void ShowRow(int gridRow);
  // Makes 方案列表 show core.plans again, its items updated in place; the
  // selection notifications stay quiet, so nothing is verified.
  void SyncPlanItems();
  void SelectPlan(int index);
  void OpenPlanManager();
  void OnSearchButton();
  // The button's caption follows the runner: "停止搜索方案" while a search
  // runs that was not asked to stop.
  void ShowSearchCaption();

  ChartPageSources sources_;
  std::unique_ptr<Ui::ChartPage> ui_;
  VerificationGridModel* model_ = nullptr;
  PlanListModel* plans_ = nullptr;
  PlanSearchRunner* search_ = nullptr;
  PlanSearchOptions searchOptions_;
  bool settingCurrentCell_ = false;
  WorkerRoad verifications_{this};  // the verification of the selected plan
};

}  // namespace stellix

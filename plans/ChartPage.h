#pragma once
// The page "Stellix泄漏图": the prediction chart of the selected plan on its
// canvas, the plan list with its verification grid, and the plan search's
// controls. The page shows what the core computes: selecting a plan verifies
// it (VerifyPlan) and fills the grid and the chart (ShowPlanRow); the plan
// list is core.plans; the search is core.planSearch, driven by the button.

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class ChartPage;
}

namespace stellix {

class ProgramCore;

class ChartPage : public QWidget {
  Q_OBJECT
 public:
  ChartPage(ProgramCore& core, QWidget* parent = nullptr);
  ~ChartPage() override;

  // 彩种透明标签: the lottery kind shown on the chart.
  void SetKindCaption(const QString& kindText);
  // Empties the nine chart labels the verification writes.
  void ClearChartLabels();
  // Shows core.plans as the list 方案列表 (after a load has put the kind's
  // plans there).
  void ReloadPlans();

  // 方案期编辑框 and 找方案准确率, for the settings row.
  QString PlanPeriodText() const;
  void SetPlanPeriodText(const QString& text);
  QString PlanAccuracyText() const;
  void SetPlanAccuracyText(const QString& text);

 signals:
  // The plan search's status bar section.
  void statusChanged(const QString& text);

 private:
  ProgramCore& core_;
  std::unique_ptr<Ui::ChartPage> ui_;
};

}  // namespace stellix

#include "plans/ChartPage.h"

#include "app/ProgramCore.h"
#include "ui_ChartPage.h"

namespace stellix {

ChartPage::ChartPage(ProgramCore& core, QWidget* parent)
    : QWidget(parent), core_(core), ui_(std::make_unique<Ui::ChartPage>()) {
  ui_->setupUi(this);
  ClearChartLabels();
}

ChartPage::~ChartPage() = default;

void ChartPage::SetKindCaption(const QString& kindText) { ui_->彩种透明标签->setText(kindText); }

void ChartPage::ClearChartLabels() {
  for (QLabel* label : {ui_->开奖号透明标签, ui_->期号透明标签, ui_->特码号透明标签, ui_->两头透明标签, ui_->肖1透明标签,
                        ui_->肖2透明标签, ui_->肖3透明标签, ui_->波1透明标签, ui_->波2透明标签})
    label->clear();
}

void ChartPage::ReloadPlans() {}

QString ChartPage::PlanPeriodText() const { return ui_->方案期编辑框->text(); }
void ChartPage::SetPlanPeriodText(const QString& text) { ui_->方案期编辑框->setText(text); }
QString ChartPage::PlanAccuracyText() const { return ui_->找方案准确率->text(); }
void ChartPage::SetPlanAccuracyText(const QString& text) { ui_->找方案准确率->setText(text); }

}  // namespace stellix

/*
 * Hosts the back-test tab. Each of the two parts fills its inner tab page. The page forwards both
 * parts' status signals as its own, refills the formula part from the editor when the tab is
 * shown, and clears both parts after a load.
 */
#include "stats/windows/BacktestPage.h"

#include <QShowEvent>

#include "stats/windows/FormulaBacktestPart.h"
#include "stats/windows/StatPageInputs.h"
#include "stats/windows/WalkForwardPart.h"
#include "ui_BacktestPage.h"

namespace stellix {

BacktestPage::BacktestPage(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings,
                           std::function<QString()> currentFormula, QWidget* parent)
    : QWidget(parent), currentFormula_(std::move(currentFormula)), ui_(std::make_unique<Ui::BacktestPage>()) {
  ui_->setupUi(this);
  // Each part is parented to its tab page, so Qt deletes it along with the page. The raw pointers
  // do not own it.
  formulaPart_ = new FormulaBacktestPart(history, searchSettings, ui_->公式回测页);
  FillArea(*ui_->公式回测页, *formulaPart_);
  // The settings pointer is moved only after the formula part has received its copy. Moving it
  // earlier would hand that part an empty pointer.
  walkForwardPart_ = new WalkForwardPart(history, std::move(searchSettings), ui_->搜索回测页);
  FillArea(*ui_->搜索回测页, *walkForwardPart_);
  connect(formulaPart_, &FormulaBacktestPart::statusChanged, this, &BacktestPage::statusChanged);
  connect(walkForwardPart_, &WalkForwardPart::statusChanged, this, &BacktestPage::statusChanged);
}

// The destructor is defined here, where Ui::BacktestPage is complete, as the unique_ptr member
// needs.
BacktestPage::~BacktestPage() = default;

void BacktestPage::SetWalkForwardThreads(unsigned threads) { walkForwardPart_->SetThreads(threads); }

void BacktestPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shows that come from outside the program, such as restoring a minimised window, do not
  // overwrite the box. Only shows the program makes, such as switching tabs, do.
  if (event->spontaneous()) return;
  if (currentFormula_) formulaPart_->ShowFormula(currentFormula_());
}

void BacktestPage::BacktestFormula(const QString& formula, PredictKind kind, const QString& count) {
  ui_->回测选择夹->setCurrentWidget(ui_->公式回测页);
  formulaPart_->BacktestFormula(formula, kind, count);
}

void BacktestPage::DrawsChanged() {
  formulaPart_->Clear();
  walkForwardPart_->Clear();
  // An empty text clears the back-test's section of the status bar.
  emit statusChanged(QString());
}

}  // namespace stellix

/*
 * Edits core.plans in a dialog: the constructor fills the boxes from the selected plan, and each
 * button changes the list and stores it. Each change first copies the list, so a failed store can
 * put it back. The page is signalled and the window closes only after the store succeeds.
 */
#include "plans/windows/PlanManagerWindow.h"

#include <array>

#include "plans/PlanList.h"
#include "storage/Database.h"
#include "ui/FormulaBox.h"
#include "ui/InfoMessage.h"
#include "ui_PlanManagerWindow.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

PlanManagerWindow::PlanManagerWindow(PlanList& plans, Database* database, int selected, QWidget* parent)
    : QDialog(parent),
      plans_(plans),
      database_(database),
      selected_(selected),
      ui_(std::make_unique<Ui::PlanManagerWindow>()) {
  ui_->setupUi(this);
  setFixedSize(size());
  for (QLineEdit* box : {ui_->编辑框1, ui_->编辑框2, ui_->编辑框3, ui_->编辑框4, ui_->编辑框5, ui_->编辑框6}) {
    ui::HoldWholeFormulas(box);
  }

  const std::vector<PlanItem> items = plans_.Items();
  // An out-of-range index counts as no selection (-1), which keeps the items[] reads below in
  // range and leaves 修改 with nothing to replace.
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= items.size()) selected_ = -1;
  const std::string text = selected_ >= 0 ? items[static_cast<std::size_t>(selected_)].text : std::string();
  ui_->编辑框6->setText(QString::fromStdString(text));
  // The group names the plan opened, or the one an addition would make.
  ui_->分组框1->setTitle(QString::fromStdString(selected_ >= 0 ? items[static_cast<std::size_t>(selected_)].name
                                                               : PlanName(items.size() + 1)));
  const std::optional<PlanFormulas> formulas = ParsePlanText(text);
  // When the text does not parse, the five formula boxes are left untouched and only the text box
  // shows the stored text.
  if (formulas) {
    const std::array<QLineEdit*, 5> boxes = {ui_->编辑框1, ui_->编辑框2, ui_->编辑框3, ui_->编辑框4, ui_->编辑框5};
    for (std::size_t k = 0; k < boxes.size(); ++k) boxes[k]->setText(QString::fromStdString((*formulas)[k]));
  }
  // A plan that does not parse can be overwritten with 修改 but not deleted
  // here.
  ui_->删除按钮->setEnabled(formulas.has_value());

  connect(ui_->手动添加按钮, &QPushButton::clicked, this, &PlanManagerWindow::Add);
  connect(ui_->修改按钮, &QPushButton::clicked, this, &PlanManagerWindow::Change);
  connect(ui_->删除按钮, &QPushButton::clicked, this, &PlanManagerWindow::Delete);
}

PlanManagerWindow::~PlanManagerWindow() = default;

std::optional<PlanFormulas> PlanManagerWindow::ReadFormulas() {
  const std::array<QLineEdit*, 5> boxes = {ui_->编辑框1, ui_->编辑框2, ui_->编辑框3, ui_->编辑框4, ui_->编辑框5};
  PlanFormulas formulas;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const ui::BoxFormula typed = ui::ReadFormulaBox(*boxes[k]);
    // Reading stops at the first box the formula box refuses, and the message carries that box's
    // number, e.g. 公式3 for the third.
    if (!typed.refusal.isEmpty()) {
      ui::ShowInfoMessage(this, ui::Tr("公式%1：%2").arg(k + 1).arg(typed.refusal));
      return std::nullopt;
    }
    if (typed.formula.empty()) {
      ui::ShowInfoMessage(this, kIncompleteMessage);
      return std::nullopt;
    }
    formulas[k] = typed.formula;
  }
  // The separator check runs only after all five boxes read cleanly, so a refusal or an empty box
  // is reported before a stray separator.
  for (const std::string& formula : formulas) {
    if (formula.find_first_of("|#") != std::string::npos) {
      ui::ShowInfoMessage(this, kSeparatorMessage);
      return std::nullopt;
    }
  }
  return formulas;
}

bool PlanManagerWindow::StoreList(std::vector<PlanItem> before) {
  // Without a database (a window shown on its own) the list is only shown.
  Database* database = database_;
  if (database == nullptr) return true;
  if (plans_.StoreOrRevert(StorePlanListIn(*database), std::move(before))) {
    return true;
  }
  ui::ShowInfoMessage(this, kStoreFailedMessage);
  return false;
}

void PlanManagerWindow::Add() {
  const std::optional<PlanFormulas> formulas = ReadFormulas();
  if (!formulas) return;
  const std::string text = BuildPlanText(*formulas);
  ui_->编辑框6->setText(QString::fromStdString(text));
  std::vector<PlanItem> before = plans_.Items();
  // The name counts the list before appending, so with 4 plans the new one gets the fifth name,
  // the same one the group title showed.
  const std::size_t index = plans_.Append({PlanName(before.size() + 1), text});
  if (!StoreList(std::move(before))) return;
  emit planAdded(static_cast<int>(index));
  accept();
}

void PlanManagerWindow::Change() {
  const std::optional<PlanFormulas> formulas = ReadFormulas();
  if (!formulas) return;
  const std::string text = BuildPlanText(*formulas);
  ui_->编辑框6->setText(QString::fromStdString(text));
  std::vector<PlanItem> before = plans_.Items();
  // Without a selection nothing is replaced, yet the list is still stored and planChanged(-1)
  // tells the page that nothing changed.
  const bool changed = selected_ >= 0 && plans_.Replace(static_cast<std::size_t>(selected_), text);
  if (!StoreList(std::move(before))) return;
  emit planChanged(changed ? selected_ : -1);
  accept();
}

void PlanManagerWindow::Delete() {
  std::vector<PlanItem> before = plans_.Items();
  // When no plan is selected or Remove refuses the index, nothing is stored or signalled and the
  // dialog stays open.
  if (selected_ < 0 || !plans_.Remove(static_cast<std::size_t>(selected_))) return;
  if (!StoreList(std::move(before))) return;
  emit planDeleted(selected_);
  accept();
}

}  // namespace stellix

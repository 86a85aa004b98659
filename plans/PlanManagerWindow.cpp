/*
 * A dialog to add, change or delete one plan in the shared plan list, showing the selected plan's
 * full text and its five formulas. The constructor fills the boxes from the plan selected when the
 * dialog opened. Add and Change validate the boxes through ReadFormulas, build the plan text and
 * change the list. Delete removes the selected plan without reading the boxes. Each action then
 * writes the list to the database if there is one, emits the index it touched, and closes the
 * dialog. selected_ is fixed at construction, so it names the index as it was then.
 */
#include "plans/PlanManagerWindow.h"

#include <array>

#include "app/ProgramCore.h"
#include "ui/InfoMessage.h"
#include "ui_PlanManagerWindow.h"

namespace stellix {

PlanManagerWindow::PlanManagerWindow(ProgramCore& core, int selected, QWidget* parent)
    : QDialog(parent), core_(core), selected_(selected), ui_(std::make_unique<Ui::PlanManagerWindow>()) {
  ui_->setupUi(this);
  setFixedSize(size());

  const std::vector<PlanItem> items = core_.plans.Items();
  // An index outside the list becomes -1. The boxes then stay empty, Change emits -1 and Delete
  // does nothing.
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= items.size()) selected_ = -1;
  const std::string text = selected_ >= 0 ? items[static_cast<std::size_t>(selected_)].text : std::string();
  ui_->编辑框6->setText(QString::fromStdString(text));
  const std::optional<PlanFormulas> formulas = ParsePlanText(text);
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

// Every box is checked for emptiness before any separator check, so an empty box gives
// kIncompleteMessage even when another box holds "|". "|" separates the fields of a plan text, as
// the chart splits it; "#" is rejected too.
std::optional<PlanFormulas> PlanManagerWindow::ReadFormulas() {
  const std::array<QLineEdit*, 5> boxes = {ui_->编辑框1, ui_->编辑框2, ui_->编辑框3, ui_->编辑框4, ui_->编辑框5};
  PlanFormulas formulas;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (boxes[k]->text().isEmpty()) {
      ui::ShowInfoMessage(this, kIncompleteMessage);
      return std::nullopt;
    }
    formulas[k] = boxes[k]->text().toStdString();
  }
  for (const std::string& formula : formulas) {
    if (formula.find_first_of("|#") != std::string::npos) {
      ui::ShowInfoMessage(this, kSeparatorMessage);
      return std::nullopt;
    }
  }
  return formulas;
}

void PlanManagerWindow::StoreList() {
  // Nothing is reported: the list on screen stays as changed whatever the
  // database says.
  if (Database* database = core_.database())
    core_.plans.Store(StorePlanListIn(*database));
}

void PlanManagerWindow::Add() {
  const std::optional<PlanFormulas> formulas = ReadFormulas();
  if (!formulas) return;
  const std::string text = BuildPlanText(*formulas);
  ui_->编辑框6->setText(QString::fromStdString(text));
  // The name is taken from the count before appending: with 3 plans the new one is 方案4.
  const std::size_t index = core_.plans.Append({PlanName(core_.plans.Count() + 1), text});
  StoreList();
  emit planAdded(static_cast<int>(index));
  accept();
}

void PlanManagerWindow::Change() {
  const std::optional<PlanFormulas> formulas = ReadFormulas();
  if (!formulas) return;
  const std::string text = BuildPlanText(*formulas);
  ui_->编辑框6->setText(QString::fromStdString(text));
  // Replace fails when the index is no longer in the list, for instance after the list shrank. In
  // that case -1 is emitted, but the list is still stored.
  const bool changed = selected_ >= 0 && core_.plans.Replace(static_cast<std::size_t>(selected_), text);
  StoreList();
  emit planChanged(changed ? selected_ : -1);
  accept();
}

void PlanManagerWindow::Delete() {
  // An item that is already gone means nothing is stored, emitted or closed.
  if (selected_ < 0 || !core_.plans.Remove(static_cast<std::size_t>(selected_))) return;
  StoreList();
  emit planDeleted(selected_);
  accept();
}

}  // namespace stellix

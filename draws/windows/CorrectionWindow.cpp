/*
 * Drives the correction dialog. The constructor fills the labels with the draw's kind, period and
 * numbers, lists the kind's stored corrections in 找公式列表框1 and wires the button and list clicks. A
 * single click copies a listed row into the period and numbers fields. The confirm button stores
 * those fields through the database, then updates or adds the matching list row. A double click
 * deletes the row's stored correction and, only when that succeeds, its list item. Every database
 * call is keyed by kindText_, the kind's untranslated text.
 */
#include "draws/windows/CorrectionWindow.h"

#include "storage/Database.h"
#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"
#include "ui_CorrectionWindow.h"

namespace stellix {

CorrectionWindow::CorrectionWindow(Database* database, const QString& kindText, const QString& period,
                                   const QString& numbers, QWidget* parent)
    : QDialog(parent),
      database_(database),
      kindText_(kindText.toStdString()),
      ui_(std::make_unique<Ui::CorrectionWindow>()) {
  ui_->setupUi(this);
  setFixedSize(421, 509);
  setModal(true);

  QTreeWidget* list = ui_->找公式列表框1;
  list->setHeaderLabels({ui::Tr("期号"), ui::Tr("开奖号")});
  list->setColumnWidth(0, 80);
  list->setColumnWidth(1, 180);

  ui_->当前彩种标签->setText(ui::ShownText(kindText));
  ui_->当前期号->setText(period);
  ui_->编辑框1->setText(numbers);
  ListStoredCorrections();

  connect(ui_->确定修改按钮, &QPushButton::clicked, this, &CorrectionWindow::SaveCorrection);
  connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item == nullptr) return;
    ui_->当前期号->setText(item->text(0));
    ui_->编辑框1->setText(item->text(1));
  });
  // The double-click signal also carries a column, which DeleteCorrection ignores; only the item's
  // period in column 0 is used.
  connect(list, &QTreeWidget::itemDoubleClicked, this, &CorrectionWindow::DeleteCorrection);
}

CorrectionWindow::~CorrectionWindow() = default;

void CorrectionWindow::ListStoredCorrections() {
  QTreeWidget* list = ui_->找公式列表框1;
  list->clear();
  if (database_ == nullptr) return;
  // Each stored correction goes to the top: the list shows them in reverse
  // order of reading.
  for (const DrawCorrection& correction : database_->ListCorrections(kindText_)) {
    list->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{QString::fromStdString(correction.period),
                                                                QString::fromStdString(correction.numbers)}));
  }
}

void CorrectionWindow::SaveCorrection() {
  const QString period = ui_->当前期号->text();
  const QString numbers = ui_->编辑框1->text();
  // With no database the save counts as failed: the failure message shows and the list is left as
  // it was.
  const bool saved = database_ != nullptr &&
                     database_->SaveCorrection(kindText_, DrawCorrection{period.toStdString(), numbers.toStdString()});
  if (!saved) {
    ui::ShowInfoMessage(this, ui::Tr("修改失败"));
    return;
  }
  QTreeWidget* list = ui_->找公式列表框1;
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < list->topLevelItemCount() && item == nullptr; ++i) {
    // Periods match without regard to case, so saving a period that is already listed rewrites
    // that row instead of adding a second one.
    if (list->topLevelItem(i)->text(0).compare(period, Qt::CaseInsensitive) == 0) item = list->topLevelItem(i);
  }
  // A period not yet listed goes to the top, where ListStoredCorrections also puts the last
  // correction it read.
  if (item == nullptr) {
    item = new QTreeWidgetItem(QStringList{period, QString()});
    list->insertTopLevelItem(0, item);
  }
  item->setText(1, numbers);
  ui::ShowInfoMessage(this, ui::Tr("修改完成"));
}

void CorrectionWindow::DeleteCorrection(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const bool deleted = database_ != nullptr && database_->DeleteCorrection(kindText_, item->text(0).toStdString());
  if (!deleted) {
    ui::ShowInfoMessage(this, ui::Tr("删除失败"));
    return;
  }
  // Deleting the item removes it from the tree; the stored list is not read again.
  delete item;
}

}  // namespace stellix

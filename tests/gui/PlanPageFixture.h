#pragma once
// The chart page on a program core of its own: a database in a temporary
// folder, the Hong Kong kind, draws from the real draw file or made up, and
// helpers that drive the page's widgets as a user does.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramCore.h"
#include "draws/DrawCsv.h"
#include "plans/ChartPage.h"
#include "storage/Database.h"

namespace stellix::test {

inline const std::string kHongKong = "香港六合彩";

inline std::string RealDrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

class PlanPage {
 public:
  PlanPage() {
    Database::OpenResult opened = Database::Open((dir_.path() + "/6h.ini").toStdString());
    if (!opened) qFatal("the test database did not open: %s", opened.error.c_str());
    core_ = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{});
    core_->SetKindText(kHongKong);
    // The Hong Kong plan list, empty, as a switch to the kind reads it.
    core_->plans.BeginKind(kHongKong);
    core_->plans.LoadKind(kHongKong, {});
    page_ = std::make_unique<ChartPage>(*core_);
    page_->SetKindCaption(QString::fromStdString(kHongKong));
    page_->show();
  }
  ~PlanPage() {
    page_.reset();
    core_.reset();
  }

  ProgramCore& core() { return *core_; }
  ChartPage& page() { return *page_; }
  Database& database() { return *core_->database(); }

  // The draws of the real Hong Kong file, as a load appends them.
  void LoadRealDraws() { AppendDraws(core_->history, ReadDrawCsvFile(RealDrawFile())); }

  // `count` made-up draws, newest first, the newest of period `newest`
  // (a number of seven digits), the ones before counting down.
  void LoadDrawRun(int count, long newest) {
    for (int i = 0; i < count; ++i) {
      std::string numbers;
      for (int n = 0; n < 7; ++n) numbers += (n ? "," : "") + std::to_string((i * 7 + n * 3) % 49 + 1);
      core_->history.AppendDraw(std::to_string(newest - i), numbers);
    }
  }

  // Puts plans into the list as a load does, and stores them.
  void LoadPlans(const std::vector<std::string>& texts) {
    core_->plans.Load(texts);
    database().StorePlanList(kHongKong, texts);
    page_->ReloadPlans();
  }

  template <class Widget>
  Widget* Find(const char* name) {
    Widget* widget = page_->findChild<Widget*>(QString::fromUtf8(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }
  QTreeWidget* PlanList() { return Find<QTreeWidget>("方案列表"); }
  QTableView* Grid() { return Find<QTableView>("验证高级表格"); }
  QString LabelText(const char* name) { return Find<QLabel>(name)->text(); }
  // Column 0 (the names) or 1 (the plan texts) of 方案列表, top to bottom.
  std::vector<std::string> PlanColumn(int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < PlanList()->topLevelItemCount(); ++i)
      texts.push_back(PlanList()->topLevelItem(i)->text(column).toStdString());
    return texts;
  }

  // The grid is hidden while a selected plan is verified (on a pool
  // thread); true once it is shown again.
  bool WaitForVerification() {
    QElapsedTimer waited;
    waited.start();
    while (Grid()->isHidden() && waited.elapsed() < 5000) QTest::qWait(5);
    return !Grid()->isHidden();
  }

  // A click on item `index` of 方案列表, and the verification it starts.
  void ClickPlan(int index) {
    QTreeWidget* list = PlanList();
    QTreeWidgetItem* item = list->topLevelItem(index);
    if (!item) qFatal("no plan item %d", index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    WaitForVerification();
  }
  // A click on grid row `gridRow` (1 the prediction row), in column 0.
  void ClickGridRow(int gridRow) {
    QTableView* grid = Grid();
    const QModelIndex cell = grid->model()->index(gridRow - 1, 0);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<ChartPage> page_;
};

// What a modal message box showed.
struct ShownMessage {
  QString title;
  QString text;
};

// Runs `action`, answers the first message box it opens with OK and returns
// what the box showed (empty when none opened within two seconds).
inline ShownMessage AnswerMessageBox(const std::function<void()>& action) {
  ShownMessage shown;
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box && box->isVisible()) {
        shown = {box->windowTitle(), box->text()};
        box->button(QMessageBox::Ok)->click();
        poll.stop();
        return;
      }
    }
    if (waited.elapsed() > 2000) poll.stop();
  });
  poll.start(10);
  action();
  while (poll.isActive()) QTest::qWait(10);
  return shown;
}

}  // namespace stellix::test

// A window that can grow: the form's size is the default and the smallest,
// a maximised window gives the right-hand tabs the width and both tab areas
// the height (the draw grid grows, the kind buttons stay below it), the
// trend grid keeps its 期号 column in view while scrolled sideways, the
// status bar keeps its 数据 button in view whatever its sections say, and the
// kind that is loaded has its radio button ticked.
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/ProgramCore.h"
#include "app/windows/DataMenu.h"
#include "app/windows/MainWindow.h"
#include "gui/GuiTestSupport.h"
#include "stats/windows/TrendGridView.h"
#include "storage/Database.h"
#include "support/FeeddProcess.h"
#include "ui/StatusSections.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

class GrowingWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::FeeddProcess> feedd_;
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;

 private slots:
  void initTestCase() {
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{});
    QVERIFY(feedd_->ok());
    folder_ = std::make_unique<QTemporaryDir>();
    core_ = std::make_unique<ProgramCore>(
        Database::Open(folder_->filePath(QStringLiteral("6h.ini")).toStdString()).database, LoadSource{feedd_->Base()});
    window_ = std::make_unique<MainWindow>(*core_, DataMenu::Setup{folder_->path().toStdString(), false});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QSignalSpy finished(window_.get(), &MainWindow::loadFinished);
    window_->LoadKind(QStringLiteral("澳门六合彩"));
    QVERIFY(WaitUntil([&] { return finished.count() > 0; }, 60000));
  }
  void cleanupTestCase() {
    window_.reset();
    core_.reset();
  }

  void theLoadedKindIsTicked() {
    QVERIFY(Find<QRadioButton>(*window_, "澳门六合彩单选框")->isChecked());
    QVERIFY(!Find<QRadioButton>(*window_, "香港六合彩单选框")->isChecked());
  }

  void theDefaultSizeIsTheSmallestAndTheWindowGrows() {
    QCOMPARE(window_->size(), MainWindow::kDefaultSize);
    QCOMPARE(window_->minimumSize(), MainWindow::kDefaultSize);
    QVERIFY(window_->maximumSize().width() > MainWindow::kDefaultSize.width());
    auto* right = Find<QTabWidget>(*window_, "选择夹2");
    auto* left = Find<QTabWidget>(*window_, "选择夹1");
    auto* grid = Find<QTableView>(*window_, "开奖高级表格");
    auto* button = Find<QRadioButton>(*window_, "香港六合彩单选框");
    // Today's places at the default size.
    QCOMPARE(right->geometry(), QRect(416, 8, 688, 640));
    QCOMPARE(left->geometry(), QRect(8, 8, 400, 640));
    QCOMPARE(grid->height(), 568);
    QCOMPARE(button->y(), 600);

    window_->resize(1600, 1000);
    QVERIFY(WaitUntil([&] { return window_->width() == 1600; }, 5000));
    const int extraHeight = window_->height() - MainWindow::kDefaultSize.height();
    QCOMPARE(right->geometry(), QRect(416, 8, 688 + 1600 - 1116, 640 + extraHeight));
    QCOMPARE(left->geometry(), QRect(8, 8, 400, 640 + extraHeight));
    QCOMPARE(grid->height(), 568 + extraHeight);
    QCOMPARE(button->y(), 600 + extraHeight);

    window_->resize(MainWindow::kDefaultSize);
    QVERIFY(WaitUntil([&] { return window_->size() == MainWindow::kDefaultSize; }, 5000));
    QCOMPARE(right->geometry(), QRect(416, 8, 688, 640));
  }

  void theTrendGridKeepsItsPeriodColumnWhileScrolledSideways() {
    auto* tabs = Find<QTabWidget>(*window_, "选择夹2");
    auto* grid = window_->findChild<TrendGridView*>();
    QVERIFY(grid != nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(grid)) tabs->setCurrentIndex(i);
    }
    QVERIFY(WaitUntil([&] { return grid->model() != nullptr && grid->model()->rowCount() > 4; }));
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    QVERIFY(grid->columnViewportPosition(0) < 0);  // the grid's own 期号 column is scrolled out
    QTableView* frozen = grid->frozenColumn();
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->x(), grid->frameWidth());
    QCOMPARE(frozen->width(), TrendGridView::kPeriodWidth + 1);
    // It shows the period of the row beside it, scrolled down with the grid.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QCOMPARE(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    const int row = grid->rowAt(grid->viewport()->height() / 2);
    QCOMPARE(frozen->rowAt(grid->viewport()->height() / 2), row);
    QVERIFY(!frozen->isColumnHidden(0));
    for (int column = 1; column < grid->model()->columnCount(); ++column) QVERIFY(frozen->isColumnHidden(column));
  }

  void theDataButtonStaysInViewWhateverTheSectionsSay() {
    auto* button = Find<QToolButton>(*window_, "数据按钮");
    const QString longText = QStringLiteral(
        "公式搜索：正在搜索第 123456789 个候选公式，已找到 42 个，准确率最高 98.76%，"
        "还要很久很久很久很久很久很久很久");
    for (const char* name : {"读入状态", "公式搜索状态", "方案搜索状态", "回测状态"}) {
      Find<QLabel>(*window_, name)->setText(longText);
    }
    QTest::qWait(50);
    QVERIFY(button->isVisible());
    const QRect inWindow(button->mapTo(window_.get(), QPoint(0, 0)), button->size());
    QVERIFY2(window_->rect().contains(inWindow),
             qPrintable(QStringLiteral("%1,%2").arg(inWindow.x()).arg(inWindow.right())));
    // A cut section keeps its whole text, shown as its tooltip.
    auto* search = Find<ui::ElidingLabel>(*window_, "公式搜索状态");
    QCOMPARE(search->text(), longText);
    QVERIFY(search->IsElided());
    search->grab();  // paints it, which sets the tooltip
    QCOMPARE(search->toolTip(), longText);
    search->setText(QStringLiteral("短"));
    search->grab();
    QVERIFY(search->toolTip().isEmpty());
  }
};

STELLIX_GUI_TEST_MAIN(GrowingWindowTest)
#include "GrowingWindow_test.moc"

// What the main window shows, checked in its pixels and geometry: the
// selected draw row keeps its wave colours under a frame, every page of a
// tab control starts at the same place, and the lunar date box covers no
// other control.
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/ProgramCore.h"
#include "app/windows/MainWindow.h"
#include "draws/windows/DrawPage.h"
#include "gui/GuiTestSupport.h"
#include "storage/Database.h"
#include "ui/LunarDateBox.h"

using namespace stellix;
using stellix::test::Find;

namespace {

// The widget's rectangle in `root`'s coordinates.
QRect RectIn(QWidget* widget, QWidget* root) { return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()); }

bool IsAncestorOf(const QWidget* ancestor, const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace

class VisibleFaultsTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;

  std::unique_ptr<ProgramCore> MakeCore() {
    Database::OpenResult opened = Database::Open(folder_.filePath(QStringLiteral("6h.ini")).toStdString());
    if (!opened) qFatal("the test database did not open: %s", opened.error.c_str());
    return std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{});
  }

 private slots:
  void theSelectedDrawRowKeepsItsColoursUnderAFrame() {
    std::unique_ptr<ProgramCore> core = MakeCore();
    core->history.AppendDraw("2024003", "01,12,23,34,45,06,17");
    core->history.AppendDraw("2024002", "02,13,24,35,46,07,18");
    DrawPage page(core->history, core->database(), core->kind, nullptr);
    page.ShowDraws();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* grid = Find<QTableView>(page, "开奖高级表格");
    grid->selectRow(0);
    QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    const QImage image = grid->viewport()->grab().toImage();
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactiveHighlight = grid->palette().color(QPalette::Inactive, QPalette::Highlight);
    for (int column = 1; column < 8; ++column) {
      const QModelIndex cell = grid->model()->index(0, column);
      const QColor wave = cell.data(Qt::BackgroundRole).value<QColor>();
      QVERIFY2(wave.isValid(), qPrintable(QString::number(column)));
      const QRect rect = grid->visualRect(cell);
      // Most of the cell keeps its own colour (the text covers little of
      // it); a fill in the selection colour would leave none of it.
      int own = 0;
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) own += image.pixel(x, y) == wave.rgb() ? 1 : 0;
      }
      QVERIFY2(own * 2 > rect.width() * rect.height(), qPrintable(QString::number(column)));
      // The frame: the highlight colour down the cell's left edge.
      const QRgb edge = image.pixel(rect.left() + 1, rect.center().y());
      QVERIFY2(edge == highlight.rgb() || edge == inactiveHighlight.rgb(), qPrintable(QString::number(column)));
    }
  }

  void theFavouritesPageStartsWhereTheDrawPageStarts() {
    std::unique_ptr<ProgramCore> core = MakeCore();
    MainWindow window(*core);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* tabs = Find<QTabWidget>(window, "选择夹1");
    // The favourites list and the draw grid are each their page's first
    // control, at the same place of their pages: flipping between the two
    // tabs, the top edge stays where it is.
    tabs->setCurrentIndex(0);
    const QRect grid = RectIn(Find<QTableView>(window, "开奖高级表格"), tabs);
    tabs->setCurrentIndex(1);
    const QRect favourites = RectIn(Find<QTreeView>(window, "找公式列表框1"), tabs);
    QCOMPARE(favourites.topLeft(), grid.topLeft());
  }

  void theLunarDateBoxCoversNoOtherControl() {
    std::unique_ptr<ProgramCore> core = MakeCore();
    MainWindow window(*core);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Find<QTabWidget>(window, "选择夹1")->setCurrentIndex(2);
    auto* dateBox = Find<ui::LunarDateBox>(window, "农历日期框");
    QWidget* tabPage = Find<QWidget>(window, "生肖波色表页");
    QVERIFY(dateBox->isVisible());
    const QRect box = RectIn(dateBox, tabPage);
    QVERIFY(tabPage->rect().contains(box));
    int checked = 0;
    for (QWidget* control : tabPage->findChildren<QWidget*>()) {
      if (!control->isVisible() || IsAncestorOf(control, dateBox) || IsAncestorOf(dateBox, control)) continue;
      ++checked;
      QVERIFY2(!RectIn(control, tabPage).intersects(box),
               qPrintable(control->objectName() + QStringLiteral(" lies under the lunar date box")));
    }
    // The element labels were among them.
    QVERIFY(checked > 20);
    QVERIFY(Find<QLabel>(window, "土标签")->isVisible());
  }
};

STELLIX_GUI_TEST_MAIN(VisibleFaultsTest)
#include "VisibleFaults_test.moc"

// The tabs 号码统计 and 走势图 of the main window on the real Hong Kong
// history served by stellix-feedd: the pages against stellix-cli on the same
// draws, the exported files read back, a file that cannot be written, a
// range box that does not read as a number, row and bar selection, and a
// kind switch refreshing both pages.
#include <QBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>

#include <filesystem>

#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "gui/GuiTestSupport.h"
#include "search/windows/SearchPage.h"
#include "stats/windows/StatPageInputs.h"
#include "stats/windows/StatisticsPage.h"
#include "stats/windows/StatisticsTableModel.h"
#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPage.h"
#include "storage/Database.h"
#include "support/CliRun.h"
#include "support/FeeddProcess.h"
#include "ui/Utf8Text.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

namespace {

// The same CSV feeds stellix-feedd and every CLI run, so the pages and the CLI compute from
// identical draws.
std::string RealDrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

// The rows of a model as CSV lines (fields joined by ","), header first.
QStringList ModelLines(const QAbstractItemModel& model) {
  // Reads display data in the view's current row order, so callers sort first. There is no
  // trailing empty line, to match CsvLines.
  QStringList lines, header;
  for (int c = 0; c < model.columnCount(); ++c) header << model.headerData(c, Qt::Horizontal).toString();
  lines << header.join(',');
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < model.columnCount(); ++c) fields << model.index(r, c).data().toString();
    lines << fields.join(',');
  }
  return lines;
}

// The lines of a CSV file's text without its byte-order mark.
QStringList CsvLines(const std::string& csv) {
  QString text = ui::Utf8Text(csv);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace

// One feed server, database and main window serve every slot. QtTest runs the slots in declaration
// order, so the first slot still sees the pages' initial settings, and each later slot picks its
// own range and item first.
class StatsPagesTest : public QObject {
  Q_OBJECT

 private:
  // feedd_ serves the real history over HTTP and the core loads from its base address. folder_
  // holds the database and every exported file.
  std::unique_ptr<test::FeeddProcess> feedd_;
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;

  StatisticsPage& Statistics() { return *Find<StatisticsPage>(*window_, "号码统计页"); }
  TrendPage& Trend() { return *Find<TrendPage>(*window_, "走势图页"); }

  // Shown() is compared as a pointer, so both pages must be idle and each must hold a result.
  bool Settled() { return !Statistics().Busy() && !Trend().Busy() && Statistics().Shown() && Trend().Shown(); }

  bool Load(const QString& kind) {
    // The spy exists before LoadKind, so an emission made during the call itself is still counted.
    // The load then waits for both pages to recompute.
    QSignalSpy finished(window_.get(), &MainWindow::loadFinished);
    window_->LoadKind(kind);
    return WaitUntil([&] { return finished.count() > 0; }, 60000) && WaitUntil([&] { return Settled(); });
  }

  // Chooses an item and a range on a page, as the user does.
  static bool Choose(QWidget& page, const char* rangeBox, const char* itemBox, const QString& range, int item) {
    // setText does not emit editingFinished, so it is emitted by hand, which is when the page
    // reads the range. The combo index is the StatItemKind value, so the box's items must stay in
    // the enum's order.
    auto* box = Find<QLineEdit>(page, rangeBox);
    box->setText(range);
    emit box->editingFinished();
    Find<QComboBox>(page, itemBox)->setCurrentIndex(item);
    return true;
  }
  bool ChooseStatistics(const QString& range, StatItemKind kind) {
    Choose(Statistics(), "统计期数编辑框", "统计项目组合框", range, static_cast<int>(kind));
    // Being idle is not enough, since the page may still show the previous item before its
    // recomputation starts. The shown kind must match as well.
    return WaitUntil([&] { return Settled() && Statistics().Shown()->kind == kind; });
  }
  bool ChooseTrend(const QString& range, StatItemKind kind) {
    Choose(Trend(), "走势期数编辑框", "走势项目组合框", range, static_cast<int>(kind));
    return WaitUntil([&] { return Settled() && Trend().Shown()->kind() == kind; });
  }

  // The CLI gets the same item name and range, with "--last 0" standing for the whole history as
  // in the range box.
  static test::CliResult Cli(const char* command, const char* item, const char* last) {
    return test::RunCli({command, "--item", item, "--last", last, "--csv", "--draws", RealDrawFile()});
  }

 private slots:
  void initTestCase() {
    // Without the data file, every slot is skipped.
    if (!std::filesystem::exists(RealDrawFile())) QSKIP("the real draw file ../shared/data/hk-draws.csv is missing");
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{"--hk", RealDrawFile()});
    QVERIFY(feedd_->ok());
    folder_ = std::make_unique<QTemporaryDir>();
    // The settings database lives in the temporary folder.
    auto opened = Database::Open(folder_->filePath(QStringLiteral("6h.ini")).toStdString());
    QVERIFY(opened.database);
    core_ = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{feedd_->Base()});
    window_ = std::make_unique<MainWindow>(*core_);
    window_->show();
    QVERIFY(Load(QStringLiteral("香港六合彩")));
  }
  // The window holds a reference to the core, so it is destroyed first.
  void cleanupTestCase() {
    window_.reset();
    core_.reset();
  }

  // This slot depends on the initial defaults (range 100, trend item 特码), so it must stay before
  // any slot that changes them.
  void tabsCloseTheSecondTabWidget() {
    auto* tabs = Find<QTabWidget>(*window_, "选择夹2");
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Stellix泄漏图"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("号码统计"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("走势图"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("回测"));
    QCOMPARE(Find<QLineEdit>(Statistics(), "统计期数编辑框")->text(), QStringLiteral("100"));
    QCOMPARE(Find<QComboBox>(Trend(), "走势项目组合框")->currentText(), QStringLiteral("特码"));
  }

  // Shown, the back-test tab takes the search tab's formula; "回测此公式"
  // brings it forward on its formula part, which runs the formula sent
  // with its kind and count.
  void theBacktestTabTakesTheSearchTabsFormula() {
    auto* tabs = Find<QTabWidget>(*window_, "选择夹2");
    auto* backtest = Find<QWidget>(*window_, "回测页");
    // The current tab is kept so it can be restored. Showing the back-test tab is what copies the
    // search formula in.
    QWidget* before = tabs->currentWidget();
    Find<QLineEdit>(*window_, "公式编辑框")->setText(QStringLiteral("A+B*C"));
    tabs->setCurrentWidget(backtest);
    QCOMPARE(Find<QLineEdit>(*backtest, "回测公式编辑框")->text(), QStringLiteral("A+B*C"));
    auto* kinds = Find<QComboBox>(*backtest, "回测类别组合框");
    QStringList kindItems;
    for (int i = 0; i < kinds->count(); ++i) kindItems << kinds->itemText(i);
    QCOMPARE(kindItems, QStringList({QStringLiteral("特码"), QStringLiteral("生肖"), QStringLiteral("头"),
                                     QStringLiteral("尾"), QStringLiteral("波色")}));

    // The search part is made current and the tab is left, so the request below has to bring both
    // the tab and the formula part forward.
    auto* parts = Find<QTabWidget>(*backtest, "回测选择夹");
    parts->setCurrentWidget(Find<QWidget>(*backtest, "搜索回测页"));
    tabs->setCurrentWidget(before);
    auto* summary = Find<QLabel>(*backtest, "公式回测结果标签");
    // The summary is cleared so that the wait below succeeds only on the result of this run.
    summary->clear();
    // The signal is emitted as the search page would send it, with formula, kind and count.
    emit window_->findChild<SearchPage*>()->backtestRequested(QStringLiteral("C-D"), PredictKind::Zodiac,
                                                              QStringLiteral("4"));
    QCOMPARE(tabs->currentWidget(), backtest);
    QCOMPARE(parts->currentWidget(), Find<QWidget>(*backtest, "公式回测页"));
    QCOMPARE(Find<QLineEdit>(*backtest, "回测公式编辑框")->text(), QStringLiteral("C-D"));
    QCOMPARE(kinds->currentText(), QStringLiteral("生肖"));
    QCOMPARE(Find<QLineEdit>(*backtest, "回测参考数编辑框")->text(), QStringLiteral("4"));
    QVERIFY(WaitUntil([&] { return !summary->text().isEmpty(); }, 60000));
    tabs->setCurrentWidget(before);
  }

  // A range of "0" means every draw. 37 checks a count that is not round.
  void pagesShowWhatTheCliComputes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("range");
    QTest::newRow("zodiac 100") << static_cast<int>(StatItemKind::Zodiac) << "100";
    QTest::newRow("regular all") << static_cast<int>(StatItemKind::Regular) << "0";
    QTest::newRow("size 37") << static_cast<int>(StatItemKind::Size) << "37";
  }
  void pagesShowWhatTheCliComputes() {
    QFETCH(int, kind);
    QFETCH(QString, range);
    const auto item = static_cast<StatItemKind>(kind);
    // StatItemCommandName gives the item's name as the CLI's --item expects it.
    const std::string name(StatItemCommandName(item));
    QVERIFY(ChooseStatistics(range, item));
    QVERIFY(ChooseTrend(range, item));
    const test::CliResult stats = Cli("stats", name.c_str(), range.toUtf8().constData());
    const test::CliResult trend = Cli("trend", name.c_str(), range.toUtf8().constData());
    QCOMPARE(stats.status, 0);
    QCOMPARE(trend.status, 0);
    // The table in item order (the sort by the item column) and the grid with its summary rows.
    Find<QTableView>(Statistics(), "号码统计表格")->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(ModelLines(*Find<QTableView>(Statistics(), "号码统计表格")->model()), CsvLines(stats.out));
    QCOMPARE(ModelLines(*Trend().view().model()), CsvLines(trend.out));
  }

  void exportedFilesReadBack() {
    QVERIFY(ChooseStatistics(QStringLiteral("100"), StatItemKind::Zodiac));
    // The two pages get different items and ranges, so each export is shown to follow its own
    // page's settings.
    QVERIFY(ChooseTrend(QStringLiteral("50"), StatItemKind::Special));
    const QString statsCsv = folder_->filePath(QStringLiteral("stats.csv"));
    const QString trendCsv = folder_->filePath(QStringLiteral("trend.csv"));
    const QString chartPng = folder_->filePath(QStringLiteral("chart.png"));
    const QString gridPng = folder_->filePath(QStringLiteral("grid.png"));
    // The click opens a modal save dialog, so its answer is queued beforehand.
    test::AnswerFileDialog(statsCsv);
    QTest::mouseClick(Find<QPushButton>(Statistics(), "统计导出CSV按钮"), Qt::LeftButton);
    test::AnswerFileDialog(trendCsv);
    QTest::mouseClick(Find<QPushButton>(Trend(), "走势导出CSV按钮"), Qt::LeftButton);
    // The export is compared byte for byte with the CLI output, including the mark and the line
    // endings.
    QCOMPARE(test::ReadWholeFile(statsCsv.toStdString()), Cli("stats", "zodiac", "100").out);
    QCOMPARE(test::ReadWholeFile(trendCsv.toStdString()), Cli("trend", "special", "50").out);

    test::AnswerFileDialog(chartPng);
    QTest::mouseClick(Find<QPushButton>(Statistics(), "统计保存图片按钮"), Qt::LeftButton);
    const QImage chart(chartPng);
    QVERIFY(!chart.isNull());
    // The chart picture has the size of the chart view widget.
    QCOMPARE(chart.size(), Find<QChartView>(Statistics(), "号码统计柱状图")->size());
    // Every row of the range and the four summary rows under the header row,
    // not only the rows in view.
    test::AnswerFileDialog(gridPng);
    QTest::mouseClick(Find<QPushButton>(Trend(), "走势保存图片按钮"), Qt::LeftButton);
    // Saving the grid goes on after the click returns, so the image is read only once it ends.
    QTRY_VERIFY(!Trend().Saving());
    const QImage grid(gridPng);
    // For example, 1 header row plus 50 draws plus the summary rows give the height. A period
    // column plus one column per number (49 for 特码) give the width.
    QCOMPARE(grid.height(), (1 + 50 + TrendGridModel::kSummaryRows) * TrendGridView::kRowHeight);
    QCOMPARE(grid.width(), TrendGridView::kPeriodWidth + 49 * TrendGridView::kItemWidth);
  }

  void longRangesAreSavedInParts() {
    QVERIFY(ChooseTrend(QStringLiteral("50"), StatItemKind::Colour));
    auto* model = qobject_cast<TrendGridModel*>(Trend().view().model());
    // 50 rows in parts of 20 give 20, 20 and 10. The first part is the header plus 20 rows (21 in
    // all), and the last adds the summary rows to its 10.
    const std::vector<QImage> parts = RenderTrendGrid(*model, *Trend().view().itemDelegate(), 20);
    QCOMPARE(parts.size(), std::size_t{3});
    QCOMPARE(parts[0].height(), 21 * TrendGridView::kRowHeight);
    QCOMPARE(parts[2].height(), (1 + 10 + TrendGridModel::kSummaryRows) * TrendGridView::kRowHeight);
  }

  // A long grid is saved a few rows at a time: the window answers between
  // the steps, the progress is said, the button stops it, and a new grid
  // ends it; only the parts finished were written.
  void savingALongGridIsStepwiseAndCanBeStopped() {
    QVERIFY(ChooseTrend(QStringLiteral("0"), StatItemKind::Special));  // 0: every draw
    const int draws = static_cast<int>(Trend().Shown()->RowCount());
    // This is a ceiling division: 1000 draws at 300 a picture give (1000 + 299) / 300 = 4 parts.
    // At least 3 are needed, so stopping after the first still leaves the last part unwritten.
    const int parts = (draws + TrendPage::kRowsPerPicture - 1) / TrendPage::kRowsPerPicture;
    QVERIFY(parts >= 3);
    const QString partName = folder_->filePath(QStringLiteral("whole-%1.png"));
    const QString png = folder_->filePath(QStringLiteral("whole.png"));
    QSignalSpy spy(&Trend(), &TrendPage::statusChanged);
    const auto said = [&spy] {
      QStringList texts;
      for (const QList<QVariant>& arguments : spy) texts << arguments.at(0).toString();
      return texts;
    };
    auto* button = Find<QPushButton>(Trend(), "走势保存图片按钮");
    test::AnswerFileDialog(png);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(Trend().Saving());
    QCOMPARE(button->text(), QStringLiteral("停止保存"));
    // Part names count from 1. Once the first part exists, the same button, now reading 停止保存,
    // stops the saving.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(partName.arg(1)), 30000);
    QTest::mouseClick(button, Qt::LeftButton);  // stop
    QVERIFY(!Trend().Saving());
    QCOMPARE(button->text(), QStringLiteral("保存图片"));
    // The last part must not exist after a stop, since only finished parts are written.
    QVERIFY(!QFile::exists(partName.arg(parts)));
    // The first status announces 0 of all parts, before any part is written. The last one reports
    // the stop.
    QVERIFY2(said().size() >= 2 && said().front() == QStringLiteral("正在保存走势图的图片 0/%1").arg(parts),
             qPrintable(said().join('|')));
    QVERIFY2(said().back().startsWith(QStringLiteral("走势图的图片已停止保存")), qPrintable(said().back()));

    // Saved to the end: every part, the last with the summary rows.
    test::AnswerFileDialog(png);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Trend().Saving(), 120000);
    // After saving to the end, the final status gives the number of pictures.
    QCOMPARE(said().back(), QStringLiteral("走势图已保存为 %1 张图片").arg(parts));
    const QImage last(partName.arg(parts));
    // The last part holds the rows the earlier parts did not: 1000 - 3 × 300 = 100 draws, plus the
    // header and the summary rows.
    QCOMPARE(last.height(), (1 + (draws - (parts - 1) * TrendPage::kRowsPerPicture) + TrendGridModel::kSummaryRows) *
                                TrendGridView::kRowHeight);

    // A new grid while saving ends the saving.
    test::AnswerFileDialog(png);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(Trend().Saving());
    // Choosing a new item rebuilds the grid, which must end the saving in progress.
    QVERIFY(ChooseTrend(QStringLiteral("50"), StatItemKind::Zodiac));
    QVERIFY(!Trend().Saving());
    QVERIFY2(said().back().startsWith(QStringLiteral("走势图已更新")), qPrintable(said().back()));
  }

  void aFileThatCannotBeWrittenChangesNothing() {
    QVERIFY(ChooseStatistics(QStringLiteral("100"), StatItemKind::Colour));
    // The pointer is kept to show later that a failed export triggers no recomputation.
    const ItemStatistics* shown = Statistics().Shown();
    const QString path = folder_->filePath(QStringLiteral("no-such-folder/stats.csv"));
    QString title, text;
    test::AnswerFileDialog(path);
    // The message box is modal, so its capture is queued before the click.
    test::AnswerNextMessage(&title, &text);  // waits past the dialog for the message box
    QTest::mouseClick(Find<QPushButton>(Statistics(), "统计导出CSV按钮"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("信息："));
    QVERIFY(text.contains(path));
    // The path lies in a folder that does not exist, so no file appears and the error message
    // names the path.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Statistics().Shown(), shown);
  }

  void aRangeThatIsNoNumberIsRefused() {
    QVERIFY(ChooseStatistics(QStringLiteral("100"), StatItemKind::Head));
    const ItemStatistics* shown = Statistics().Shown();
    auto* box = Find<QLineEdit>(Statistics(), "统计期数编辑框");
    QString title, text;
    test::AnswerNextMessage(&title, &text);
    // "12x" does not read as a number. The box returns to the last accepted range, 100.
    box->setText(QStringLiteral("12x"));
    emit box->editingFinished();
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(text, StatPageInputs::RefusedRangeMessage());
    QCOMPARE(box->text(), QStringLiteral("100"));
    // A short wait lets any queued recomputation surface before the shown result is compared.
    QTest::qWait(50);
    QCOMPARE(Statistics().Shown(), shown);
  }

  void rowsAndBarsSelectEachOther() {
    Find<QTabWidget>(*window_, "选择夹2")->setCurrentIndex(2);
    QVERIFY(ChooseStatistics(QStringLiteral("100"), StatItemKind::Zodiac));
    auto* table = Find<QTableView>(Statistics(), "号码统计表格");
    // Column 1 is sorted in descending order, so row 0 is the one marked hottest.
    table->sortByColumn(1, Qt::DescendingOrder);  // the hottest first
    auto* chart = Find<QChartView>(Statistics(), "号码统计柱状图")->chart();
    QBarSet* bars = qobject_cast<QBarSeries*>(chart->series().at(0))->barSets().at(0);
    const QModelIndex top = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(top).center());
    const QString item = top.data().toString();
    // The bars follow the order of Shown()->items, not the table's sort, so the clicked row is
    // mapped to its place in that list.
    const int itemIndex =
        static_cast<int>(std::find_if(Statistics().Shown()->items.begin(), Statistics().Shown()->items.end(),
                                      [&](const ItemFigures& f) { return QString::fromStdString(f.item) == item; }) -
                         Statistics().Shown()->items.begin());
    QCOMPARE(bars->selectedBars(), QList<int>{itemIndex});
    // The hottest row is marked 热 in its own column, in red; its name keeps
    // the plain text colour.
    QCOMPARE(top.siblingAtColumn(6).data().toString(), QStringLiteral("热"));
    // Column 6 holds the mark and alone carries the hot colour. The item column has no foreground
    // role.
    QCOMPARE(top.siblingAtColumn(6).data(Qt::ForegroundRole).value<QColor>(), StatisticsTableModel::HotColour());
    QVERIFY(!top.data(Qt::ForegroundRole).isValid());

    // Bar 6 is 马 in the zodiac items' order. Clicking it must select the matching row and only
    // that bar.
    emit bars->clicked(6);  // the bar of 马
    QCOMPARE(table->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("马"));
    QCOMPARE(bars->selectedBars(), QList<int>{6});
  }

  void theChartReadsTrue() {
    Find<QTabWidget>(*window_, "选择夹2")->setCurrentIndex(2);
    auto* chart = Find<QChartView>(Statistics(), "号码统计柱状图")->chart();
    for (StatItemKind kind : {StatItemKind::Special, StatItemKind::Zodiac, StatItemKind::Parity}) {
      QVERIFY(ChooseStatistics(QStringLiteral("100"), kind));
      // The count axis: whole ticks from 0 to a whole top above every bar.
      auto* counts = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).at(0));
      QVERIFY(counts != nullptr);
      int highest = 0;
      for (const ItemFigures& f : Statistics().Shown()->items) highest = std::max(highest, f.count);
      QCOMPARE(counts->tickType(), QValueAxis::TicksDynamic);
      QCOMPARE(counts->min(), 0.0);
      QCOMPARE(counts->tickAnchor(), 0.0);
      // The step is whole, and the top is a multiple of it no lower than the highest bar, with at
      // most 8 steps. For example, a highest count of 23 with step 5 gives a top of 25.
      const double step = counts->tickInterval();
      QCOMPARE(step, std::round(step));
      QVERIFY(counts->max() >= highest);
      QCOMPARE(std::fmod(counts->max(), step), 0.0);
      QVERIFY(counts->max() / step <= 8);
      QVERIFY(counts->labelsVisible());
      // The items below: each named when they are few, every fifth of the
      // 49 numbers, all upright.
      QAbstractAxis* items = chart->axes(Qt::Horizontal).at(0);
      QCOMPARE(items->labelsAngle(), 0);
      // The 49 numbers use a category axis labelled at 01 and every fifth number after it. Other
      // items get one label per item.
      if (kind == StatItemKind::Special) {
        auto* named = qobject_cast<QCategoryAxis*>(items);
        QVERIFY(named != nullptr);
        QCOMPARE(named->categoriesLabels(), (QStringList{"01", "05", "10", "15", "20", "25", "30", "35", "40", "45"}));
      } else {
        QCOMPARE(qobject_cast<QBarCategoryAxis*>(items)->count(), static_cast<int>(Statistics().Shown()->items.size()));
      }
      // Equal counts carry equal marks.
      const auto& shown = Statistics().Shown()->items;
      // Every pair of items is checked, so equal counts always carry equal heat marks.
      for (const ItemFigures& a : shown) {
        for (const ItemFigures& b : shown) {
          if (a.count == b.count) QVERIFY(a.heat == b.heat);
        }
      }
    }
    QVERIFY(Find<QLabel>(Statistics(), "冷热图例")->text().contains(QStringLiteral("次数相同的标记相同")));
  }

  void aKindSwitchRefreshesBothPages() {
    QVERIFY(ChooseStatistics(QStringLiteral("0"), StatItemKind::Special));
    QVERIFY(ChooseTrend(QStringLiteral("0"), StatItemKind::Special));
    // The Hong Kong draw count is kept so the wait below can tell that the pages took the new
    // kind.
    const std::size_t hongKong = Statistics().Shown()->draws;
    QVERIFY(Load(QStringLiteral("澳门六合彩")));
    QVERIFY(WaitUntil([&] { return Settled() && Statistics().Shown()->draws != hongKong; }));
    const DrawSnapshot macau = core_->history.Snapshot();
    QCOMPARE(Statistics().Shown()->draws, macau->size());
    QCOMPARE(Trend().Shown()->RowCount(), macau->size());
    // The grid runs from oldest to newest, so its last row holds the period at the snapshot's
    // front.
    QCOMPARE(Trend().Shown()->Period(macau->size() - 1), macau->front().period);
    // The grid is scrolled to its bottom, where the newest draw and the summary rows are.
    QVERIFY(WaitUntil([&] {
      QScrollBar* bar = Trend().view().verticalScrollBar();
      // The scroll position is checked only while the trend page is visible.
      return !Trend().isVisible() || bar->value() == bar->maximum();
    }));
  }
};

// The macro supplies the test's main.
STELLIX_GUI_TEST_MAIN(StatsPagesTest)
#include "StatsPages_test.moc"

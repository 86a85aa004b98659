// The back-test tab with real widgets, against the command line on the same
// draw file: a formula's grid and totals are what `stellix-cli backtest`
// prints, each fold of the search's walk-forward is what `stellix-cli
// walk-forward` prints, a stop keeps the folds done, and bad input opens
// the "信息：" box and starts nothing.
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>
#include <QtTest>

#include <fstream>

#include "GuiTestSupport.h"
#include "SearchTabFixture.h"
#include "stats/windows/BacktestPage.h"
#include "support/FileSizeLimit.h"
#include "support/WholeFile.h"

using namespace stellix;
using namespace stellix::test;

namespace {
constexpr int kDraws = 80;
const QString kStartWalk = QStringLiteral("开始搜索回测");
}  // namespace

class BacktestPageTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  T* Find(const char* name) {
    return test::Find<T>(*page_, name);
  }
  QLineEdit* Box(const char* name) { return Find<QLineEdit>(name); }
  QLabel* BacktestSummary() { return Find<QLabel>("公式回测结果标签"); }
  QLabel* WalkSummary() { return Find<QLabel>("搜索回测结果标签"); }
  QTableView* PeriodGrid() { return Find<QTableView>("公式回测表格"); }
  QTableWidget* FoldList() { return Find<QTableWidget>("折列表"); }
  QPushButton* WalkButton() { return Find<QPushButton>("开始搜索回测按钮"); }

  static void SetBox(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
    if (text.isEmpty()) box->clear();
  }
  QString Cell(int row, int column) { return PeriodGrid()->model()->index(row, column).data().toString(); }

  void SetWalkBoxes(const QString& holdout, const QString& folds, const QString& formulas, const QString& cap) {
    SetBox(Box("回测保留期数编辑框"), holdout);
    SetBox(Box("回测折数编辑框"), folds);
    SetBox(Box("每折公式数编辑框"), formulas);
    SetBox(Box("回测种子编辑框"), QStringLiteral("11"));
    SetBox(Box("每折候选上限编辑框"), cap);
  }

  QTemporaryDir folder_;
  std::string file_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<BacktestPage> page_;

 private slots:
  void init() {
    file_ = (folder_.path() + QStringLiteral("/draws.csv")).toStdString();
    WriteDrawFile(file_, kDraws);
    core_ = MakeCore(folder_.path(), file_, false);
    core_->searchSettings->SetPeriodCount("20");
    core_->searchSettings->SetMinimumAccuracy("55");
    page_ =
        std::make_unique<BacktestPage>(core_->history, core_->searchSettings, [] { return QStringLiteral("A+B*C"); });
    page_->SetWalkForwardThreads(2);
    page_->resize(1100, 600);
    page_->show();
  }
  void cleanup() {
    page_.reset();
    core_.reset();
  }

  void showingThePageFillsTheFormulaFromTheFormulaBox() {
    QCOMPARE(Box("回测公式编辑框")->text(), QStringLiteral("A+B*C"));
  }

  void formulaBacktestShowsWhatTheCommandLinePrints() {
    struct Case {
      int kindItem;
      const char* kind;
      const char* count;
      const char* window;
      const char* last;
    };
    const Case cases[] = {{0, "special", "20", "10", ""}, {1, "zodiac", "4", "5", "40"}, {4, "colour", "1", "20", ""}};
    for (const Case& c : cases) {
      auto* kindBox = Find<QComboBox>("回测类别组合框");
      kindBox->setCurrentIndex(c.kindItem);
      SetBox(Box("回测参考数编辑框"), QString::fromUtf8(c.count));
      SetBox(Box("回测滚动期数编辑框"), QString::fromUtf8(c.window));
      SetBox(Box("回测范围编辑框"), QString::fromUtf8(c.last));
      BacktestSummary()->clear();
      QTest::mouseClick(Find<QPushButton>("开始公式回测按钮"), Qt::LeftButton);
      QVERIFY(WaitUntil([&] { return !BacktestSummary()->text().isEmpty(); }));

      std::vector<std::string> arguments = {"backtest", "--draws", file_,   "--formula", "A+B*C", "--kind",
                                            c.kind,     "--count", c.count, "--window",  c.window};
      if (*c.last != '\0') arguments.insert(arguments.end(), {"--last", c.last});
      const CliResult cli = RunCli(arguments);
      QCOMPARE(cli.status, 0);
      const std::vector<QJsonObject> lines = JsonLines(cli.out);
      QVERIFY(lines.size() > 1);
      const int periods = static_cast<int>(lines.size()) - 1;
      QCOMPARE(PeriodGrid()->model()->rowCount(), periods);
      for (int row = 0; row < periods; ++row) {
        const QJsonObject& line = lines[static_cast<std::size_t>(row)];
        QCOMPARE(Cell(row, 0), line["period"].toString());
        QCOMPARE(Cell(row, 1), line["prediction"].toString());
        QCOMPARE(Cell(row, 2), line["actual"].toString());
        QCOMPARE(Cell(row, 3), line["hit"].toBool() ? QStringLiteral("对") : QStringLiteral("错"));
        QCOMPARE(Cell(row, 4).toInt(), line["covered"].toInt());
      }
      const QJsonObject& summary = lines.back();
      const QString shown = BacktestSummary()->text();
      QVERIFY2(shown.contains(QStringLiteral("准确率 %1%").arg(summary["accuracy"].toString())), qPrintable(shown));
      QVERIFY2(shown.contains(QStringLiteral("机会水平 %1%").arg(summary["chance"].toString())), qPrintable(shown));
      QVERIFY2(shown.contains(QStringLiteral("p 值 %1").arg(summary["p_value"].toString())), qPrintable(shown));
      // One chart point per period from the window's end on, for each line.
      auto* chart = Find<QChartView>("公式回测图")->chart();
      const int windowed = std::max(0, periods - std::stoi(c.window) + 1);
      QCOMPARE(static_cast<QLineSeries*>(chart->series()[0])->count(), windowed);
      QCOMPARE(static_cast<QLineSeries*>(chart->series()[1])->count(), windowed);
    }
  }

  void theGridIsExportedWholeOrNotAtAll() {
    QTest::mouseClick(Find<QPushButton>("开始公式回测按钮"), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return !BacktestSummary()->text().isEmpty(); }));
    auto* exportButton = Find<QPushButton>("导出回测按钮");
    // A name typed without an extension gets ".csv"; the file holds the
    // header and one line per period of the grid.
    AnswerFileDialog(folder_.path() + QStringLiteral("/回测结果"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    const QString written =
        QString::fromStdString(ReadWholeFile((folder_.path() + QStringLiteral("/回测结果.csv")).toStdString()));
    const QStringList lines = written.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), PeriodGrid()->model()->rowCount() + 1);
    QVERIFY2(lines[1].startsWith(Cell(0, 0) + QLatin1Char(',')), qPrintable(lines[1]));

    // A write that fails part-way, as on a full disk, leaves the file that
    // was there as it was and names the file chosen.
    const QString old = folder_.path() + QStringLiteral("/old.csv");
    std::ofstream(old.toStdString()) << "the old file\n";
    QString title, text;
    AnswerFileDialog(old);
    AnswerNextMessage(&title, &text);
    {
      const FileSizeLimit limit(256);
      QTest::mouseClick(exportButton, Qt::LeftButton);
    }
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(text, QStringLiteral("无法写入文件 %1：写入时出错（磁盘可能已满，或文件超出了允许的大小）。").arg(old));
    QCOMPARE(ReadWholeFile(old.toStdString()), std::string("the old file\n"));
  }

  void emptyChartsShowNoNumbers() {
    // Before anything ran, both charts are empty: no numbers on any axis.
    for (const char* name : {"公式回测图", "搜索回测图"}) {
      for (QAbstractAxis* axis : Find<QChartView>(name)->chart()->axes()) QVERIFY2(!axis->labelsVisible(), name);
    }
    struct Case {
      const char* last;    // the newest draws tested
      const char* window;  // the rolling window
      bool drawn;          // the rolling lines have points
    };
    // 10 draws verify 8 periods: a window of 20 has no point to draw.
    for (const Case c : {Case{"", "20", true}, Case{"10", "20", false}}) {
      SetBox(Box("回测范围编辑框"), QString::fromUtf8(c.last));
      SetBox(Box("回测滚动期数编辑框"), QString::fromUtf8(c.window));
      BacktestSummary()->clear();
      QTest::mouseClick(Find<QPushButton>("开始公式回测按钮"), Qt::LeftButton);
      QVERIFY(WaitUntil([&] { return !BacktestSummary()->text().isEmpty(); }));
      QChart* chart = Find<QChartView>("公式回测图")->chart();
      auto* periods = static_cast<QValueAxis*>(chart->axes(Qt::Horizontal).first());
      auto* percent = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first());
      QCOMPARE(periods->labelsVisible(), c.drawn);
      QCOMPARE(percent->labelsVisible(), c.drawn);
      if (!c.drawn) continue;
      // Periods in whole steps from 1 past the last period; percent 0 to 100.
      QCOMPARE(periods->min(), 1.0);
      QVERIFY(periods->max() >= kDraws - 2);
      QCOMPARE(periods->tickType(), QValueAxis::TicksDynamic);
      QCOMPARE(periods->tickInterval(), std::round(periods->tickInterval()));
      QCOMPARE(percent->min(), 0.0);
      QCOMPARE(percent->max(), 100.0);
    }
    // A load empties the charts again.
    page_->DrawsChanged();
    for (QAbstractAxis* axis : Find<QChartView>("公式回测图")->chart()->axes()) QVERIFY(!axis->labelsVisible());
  }

  void walkForwardShowsWhatTheCommandLinePrints() {
    SetWalkBoxes(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1500"));
    QTest::mouseClick(WalkButton(), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return WalkButton()->text() == kStartWalk && !WalkSummary()->text().isEmpty(); }));

    const CliResult cli =
        RunCli({"walk-forward", "--draws", file_, "--kind", "special", "--periods", "20", "--min", "55", "--holdout",
                "5", "--folds", "3", "--formulas", "3", "--candidates", "1500", "--seed", "11"});
    QCOMPARE(cli.status, 0);
    const std::vector<QJsonObject> lines = JsonLines(cli.out);
    QCOMPARE(lines.size(), std::size_t{4});
    QCOMPARE(FoldList()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      const QJsonObject& line = lines[static_cast<std::size_t>(row)];
      QCOMPARE(FoldList()->item(row, 1)->text(), line["cut_period"].toString());
      QCOMPARE(FoldList()->item(row, 2)->text().toInt(), line["listed"].toInt());
      const QString outOfSample =
          line["out_of_sample"].isNull() ? QStringLiteral("-") : line["out_of_sample"].toString() + QStringLiteral("%");
      QCOMPARE(FoldList()->item(row, 4)->text(), outOfSample);
      QCOMPARE(FoldList()->item(row, 6)->text().toInt(), line["hits"].toInt());
      QCOMPARE(FoldList()->item(row, 7)->text().toInt(), line["misses"].toInt());
      // The fold's control group of random formulas and the difference.
      const QString control = line["control_out_of_sample"].isNull()
                                  ? QStringLiteral("-")
                                  : line["control_out_of_sample"].toString() + QStringLiteral("%");
      QCOMPARE(FoldList()->item(row, 8)->text(), control);
      const QString difference = line["difference"].isNull()
                                     ? QString()
                                     : QString::asprintf("%+.2f", line["difference"].toString().toDouble());
      QCOMPARE(FoldList()->item(row, 9)->text(), difference);
    }
    QCOMPARE(FoldList()->horizontalHeaderItem(8)->text(), QStringLiteral("随机公式"));
    {
      // The link beside the start button explains the figures.
      auto ok = ModalCatcher::ClickOk();
      QTest::mouseClick(Find<QPushButton>("搜索回测说明链接"), Qt::LeftButton);
      QCOMPARE(ok.seen(), 1);
      QVERIFY(ok.text().contains(QStringLiteral("搜索回测：")));
    }
    QChart* foldChart = Find<QChartView>("搜索回测图")->chart();
    QCOMPARE(foldChart->series().size(), 4);
    // The folds drawn, their axis numbered in whole folds from 1 to F = 3.
    auto* foldAxis = static_cast<QValueAxis*>(foldChart->axes(Qt::Horizontal).first());
    QVERIFY(foldAxis->labelsVisible());
    QCOMPARE(foldAxis->min(), 1.0);
    QVERIFY(foldAxis->max() >= 3.0);
    QCOMPARE(foldAxis->tickInterval(), 1.0);
    const QString shown = WalkSummary()->text();
    QVERIFY2(shown.contains(QStringLiteral("p 值 %1").arg(lines.back()["pooled_p_value"].toString())),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("样本外对 %1 期").arg(lines.back()["hits"].toInt())), qPrintable(shown));
    // The verdict on the folds and the year of the table the searches used.
    QVERIFY2(shown.contains(lines.back()["verdict"].toString()), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("生肖表 %1 年").arg(lines.back()["table_year"].toInt())), qPrintable(shown));
  }

  void aStopKeepsTheFoldsAlreadyDone() {
    // A minimum few formulas beat: each fold's search runs to its cap.
    core_->searchSettings->SetMinimumAccuracy("75");
    SetWalkBoxes(QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("28"), QStringLiteral("40000"));
    QTest::mouseClick(WalkButton(), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return FoldList()->rowCount() >= 1; }, 120000));
    QTest::mouseClick(WalkButton(), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return WalkButton()->text() == kStartWalk && WalkButton()->isEnabled(); }, 120000));
    const int kept = FoldList()->rowCount();
    QVERIFY(kept >= 1 && kept < 20);
    QVERIFY2(WalkSummary()->text().startsWith(QStringLiteral("已停止，已完成 %1 折").arg(kept)),
             qPrintable(WalkSummary()->text()));
  }

  // A formula past the back-test's length limit is refused naming the limit
  // (a paste of 1 MB once read "公式有误"), and one holding a character
  // nobody can see names it and its place; both stay in the box as typed.
  void aLongOrHiddenFormulaIsRefusedSayingWhy() {
    struct Case {
      QString formula;
      QString said;
    };
    const Case cases[] = {
        {QStringLiteral("1").repeated(1 << 20), QStringLiteral("公式太长：1048576 字节，回测的公式最多 4096 字节")},
        {QStringLiteral("A+\u200BB"), QStringLiteral("公式的第 3 个字符是看不见的 U+200B（零宽空格），请删除后再试")},
    };
    QLineEdit* box = Box("回测公式编辑框");
    for (const Case& c : cases) {
      box->clear();
      box->insert(c.formula);  // as a paste does
      QString title, text;
      AnswerNextMessage(&title, &text);
      QTest::mouseClick(Find<QPushButton>("开始公式回测按钮"), Qt::LeftButton);
      QVERIFY(WaitUntil([&] { return !title.isEmpty(); }));
      QCOMPARE(text, c.said);
      QCOMPARE(box->text(), c.formula);
      QCOMPARE(PeriodGrid()->model()->rowCount(), 0);
    }
  }

  void badInputOpensTheInfoBoxAndStartsNothing() {
    struct Case {
      const char* box;
      const char* text;
      const char* button;
      const char* says;  // the message, when it matters
    };
    const Case cases[] = {
        {"回测公式编辑框", "", "开始公式回测按钮", ""},
        {"回测公式编辑框", "A+(B", "开始公式回测按钮", ""},
        {"回测参考数编辑框", "many", "开始公式回测按钮", "参考数须为 1 到 10000 的整数"},
        {"回测滚动期数编辑框", "0", "开始公式回测按钮", "滚动期数须为 1 到 100000 的整数"},
        {"回测范围编辑框", "2", "开始公式回测按钮", "最新期数须为 3 到 1000000 的整数，或留空回测全部开奖记录"},
        {"回测保留期数编辑框", "ten", "开始搜索回测按钮", "保留期数须为 1 到 100000 的整数"},
        // 10 x 100 draws: past the 80 held.
        {"回测折数编辑框", "100", "开始搜索回测按钮", "搜索回测设置有误：K × F = 1000 期，超出了开奖记录的 80 期"},
        // Whole numbers past the largest value are refused by naming it.
        {"回测滚动期数编辑框", "1000000", "开始公式回测按钮", "滚动期数须为 1 到 100000 的整数"},
        {"回测种子编辑框", "4294967296", "开始搜索回测按钮", "种子须为 0 到 4294967295 的整数"},
        {"每折候选上限编辑框", "10000000000000", "开始搜索回测按钮", "每折候选上限须为 1 到 1000000000000 的整数"},
    };
    for (const Case& c : cases) {
      QLineEdit* box = Box(c.box);
      const QString before = box->text();
      SetBox(box, QString::fromUtf8(c.text));
      QString title, text;
      AnswerNextMessage(&title, &text);
      QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
      QVERIFY2(WaitUntil([&] { return !title.isEmpty(); }), c.box);
      QCOMPARE(title, QStringLiteral("信息："));
      QVERIFY(!text.isEmpty());
      QVERIFY2(text.startsWith(QString::fromUtf8(c.says)), qPrintable(text));
      QTest::qWait(50);
      QCOMPARE(PeriodGrid()->model()->rowCount(), 0);
      QCOMPARE(FoldList()->rowCount(), 0);
      QCOMPARE(WalkButton()->text(), kStartWalk);
      SetBox(box, before);
    }
  }
};

STELLIX_GUI_TEST_MAIN(BacktestPageTest)
#include "BacktestPage_test.moc"

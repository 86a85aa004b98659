// Printing the statistics, the trend grid and the chart: each page's
// 导出PDF… writes a PDF that pdftotext reads back (the page count, the
// title, the header and the first rows, the trend grid's header and 期号 on
// every page); the trend grid's PDF is written on a worker with its
// progress said and can be stopped without leaving a file; a file that
// cannot be written says so; 打印… opens the print preview.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

#include "PlanPageFixture.h"
#include "draws/DrawHistory.h"
#include "gui/GuiTestSupport.h"
#include "stats/windows/StatisticsPage.h"
#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPage.h"
#include "ui/PrintActions.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

namespace {

// `count` made-up draws, newest first, the newest of period `newest`.
void AppendDrawRun(DrawHistory& history, int count, long newest) {
  for (int i = 0; i < count; ++i) {
    std::string numbers;
    for (int n = 0; n < 7; ++n) numbers += (n ? "," : "") + std::to_string((i * 7 + n * 3) % 49 + 1);
    history.AppendDraw(std::to_string(newest - i), numbers);
  }
}

QString Folded(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC).replace(QChar(0x2EDA), QChar(0x9875));  // ⻚ -> 页
}

// A page's text without its spaces: pdftotext leaves out the narrow ones
// between characters of different faces ("第 1 / 3 页" reads "第1/3页").
QString Compact(const QString& text) { return QString(text).remove(QLatin1Char(' ')); }

// The pages of a PDF as pdftotext reads them (it ends each page with a form feed).
QStringList PdfPages(const QString& path) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
  // The CJK faces map some characters to their look-alike radicals (走 read
  // back as ⾛): compatibility forms are folded, and so are the full-width
  // brackets and spaces the titles hold (compare with Folded texts).
  QStringList pages = Folded(QString::fromUtf8(reader.readAllStandardOutput())).split(QChar('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
  return pages;
}

// The lines of a page with their runs of spaces made single.
QStringList Lines(const QString& page) {
  QStringList lines;
  for (const QString& line : page.split(QChar('\n'))) {
    const QString simple = line.simplified();
    if (!simple.isEmpty()) lines << simple;
  }
  return lines;
}

// A line of `page` that starts with `start`, or empty.
QString LineStarting(const QString& page, const QString& start) {
  for (const QString& line : Lines(page))
    if (line.startsWith(start)) return line;
  return {};
}

// The periods that begin the rows of a page, top to bottom.
QStringList Periods(const QString& page) {
  QStringList periods;
  for (const QString& line : Lines(page))
    if (line.startsWith(QStringLiteral("2024"))) periods << line.section(QLatin1Char(' '), 0, 0);
  return periods;
}

void SetRange(QWidget& page, const char* box, const QString& text) {
  auto* edit = Find<QLineEdit>(page, box);
  edit->setText(text);
  emit edit->editingFinished();
}

// The trend page over `count` made-up draws (periods 2024001 on), every
// draw in its grid.
struct TrendOfDraws {
  explicit TrendOfDraws(int count) : count(count) {
    AppendDrawRun(history, count, 2024000 + count);
    page.show();
    SetRange(page, "走势期数编辑框", QStringLiteral("0"));
  }
  bool Ready() {
    return WaitUntil([this] {
      return !page.Busy() && page.Shown() && page.Shown()->RowCount() == static_cast<std::size_t>(count);
    });
  }
  // Answers the file question with `path` and clicks 导出PDF….
  void Export(const QString& path) {
    test::AnswerFileDialog(path);
    QTest::mouseClick(Find<QPushButton>(page, "走势导出PDF按钮"), Qt::LeftButton);
  }
  bool Exported() {
    return WaitUntil([this] { return !page.ExportingPdf(); });
  }

  int count;
  DrawHistory history;
  TrendPage page{history};
};

QStringList FolderNames(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

class PrintingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("pdftotext (poppler-utils) is not installed: the PDF files cannot be read back");
  }

  void theTrendPdfRepeatsTheHeaderAndPeriodOnEveryPage() {
    TrendOfDraws trend(200);
    TrendPage& page = trend.page;
    QVERIFY(trend.Ready());
    QSignalSpy said(&page, &TrendPage::statusChanged);

    QTemporaryDir dir;
    trend.Export(dir.filePath(QStringLiteral("走势")));  // a bare name gets ".pdf"
    QVERIFY(trend.Exported());
    const QString file = dir.filePath(QStringLiteral("走势.pdf"));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(FolderNames(dir.path()), QStringList{QStringLiteral("走势.pdf")});

    const QStringList pages = PdfPages(file);
    // 200 draw rows and 4 summary rows at about 85 a portrait page.
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].contains(QStringLiteral("走势图")) && pages[0].contains(QStringLiteral("特码")) &&
                 pages[0].contains(Folded(QStringLiteral("2024001 – 2024200（200 期）"))),
             qPrintable(Lines(pages[0]).value(0)));
    const TrendGridModel& model = *qobject_cast<TrendGridModel*>(page.view().model());
    for (int p = 0; p < pages.size(); ++p) {
      QVERIFY2(Compact(pages[p]).contains(QStringLiteral("第%1/3页").arg(p + 1)), qPrintable(pages[p].right(200)));
      const QString header = LineStarting(pages[p], QStringLiteral("期号"));
      QVERIFY2(header.startsWith(QStringLiteral("期号 01 02 03")) && header.endsWith(QStringLiteral("48 49")),
               qPrintable(header));
    }
    // The first rows as the grid shows them: the period, then each item's
    // omission or, where it came out, its number.
    for (int row = 0; row < 2; ++row) {
      QStringList cells;
      for (int column = 0; column < model.columnCount(); ++column) cells << model.index(row, column).data().toString();
      QVERIFY2(Lines(pages[0]).contains(cells.join(' ')), qPrintable(cells.join(' ')));
    }
    // Page 2 goes on where page 1 ended, each row with its 期号.
    const QStringList onPage1 = Periods(pages[0]), onPage2 = Periods(pages[1]);
    QVERIFY(onPage1.size() > 60 && onPage2.size() == onPage1.size());
    QCOMPARE(onPage1.front(), QStringLiteral("2024001"));
    QCOMPARE(onPage2.front().toInt(), onPage1.back().toInt() + 1);
    QVERIFY(pages[2].contains(QStringLiteral("最大遗漏")));
    QVERIFY(said.count() >= 2);
    QCOMPARE(said.at(said.count() - 2).at(0).toString(), QStringLiteral("正在导出PDF 3/3 页"));
    QCOMPARE(said.last().at(0).toString(), QStringLiteral("走势图已导出为PDF：%1").arg(QDir::toNativeSeparators(file)));
    QCOMPARE(Find<QPushButton>(page, "走势导出PDF按钮")->text(), QStringLiteral("导出PDF…"));
  }

  void landscapePagesHoldFewerRows() {
    TrendOfDraws trend(200);
    QVERIFY(trend.Ready());
    auto* orientation = Find<QComboBox>(trend.page, "走势PDF方向组合框");
    orientation->setCurrentIndex(orientation->findText(QStringLiteral("横向")));
    QTemporaryDir dir;
    trend.Export(dir.filePath(QStringLiteral("横向.pdf")));
    QVERIFY(trend.Exported());
    orientation->setCurrentIndex(orientation->findText(QStringLiteral("纵向")));
    const QStringList pages = PdfPages(dir.filePath(QStringLiteral("横向.pdf")));
    // The grid spans the longer side: its rows are taller, a page holds about 40.
    QVERIFY2(pages.size() >= 5 && pages.size() <= 6, qPrintable(QString::number(pages.size())));
    QVERIFY(Compact(pages.last()).contains(QStringLiteral("第%1/%1页").arg(pages.size())));
  }

  void stoppingTheTrendPdfLeavesNoFile() {
    TrendOfDraws trend(3000);
    TrendPage& page = trend.page;
    QVERIFY(trend.Ready());
    QSignalSpy said(&page, &TrendPage::statusChanged);
    QTemporaryDir dir;
    auto* button = Find<QPushButton>(page, "走势导出PDF按钮");
    trend.Export(dir.filePath(QStringLiteral("停止.pdf")));
    QCOMPARE(button->text(), QStringLiteral("停止导出"));
    QVERIFY(WaitUntil([&] {
      return !said.isEmpty() && said.last().at(0).toString().startsWith(QStringLiteral("正在导出PDF 1/"));
    }));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("导出PDF…"));
    QCOMPARE(said.last().at(0).toString(), QStringLiteral("走势图的PDF已停止导出"));
    QVERIFY(!page.ExportingPdf());
    // The worker drops its temporary file when it sees the stop.
    QVERIFY(WaitUntil([&] { return FolderNames(dir.path()).isEmpty(); }, 10000));
    test::DrainEvents();
    QCOMPARE(said.last().at(0).toString(), QStringLiteral("走势图的PDF已停止导出"));
  }

  void aPdfThatCannotBeWrittenSaysWhy() {
    TrendOfDraws trend(30);
    TrendPage& page = trend.page;
    QVERIFY(trend.Ready());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("没有的文件夹/走势.pdf"));
    const test::ShownMessage message = test::AnswerMessageBox([&] { trend.Export(path); });
    QCOMPARE(message.text, QStringLiteral("无法写入文件 %1：文件夹 %2 不存在。")
                               .arg(QDir::toNativeSeparators(path),
                                    QDir::toNativeSeparators(dir.filePath(QStringLiteral("没有的文件夹")))));
    QVERIFY(trend.Exported());
    QCOMPARE(Find<QPushButton>(page, "走势导出PDF按钮")->text(), QStringLiteral("导出PDF…"));
  }

  void theStatisticsPdfHoldsTheChartAndTheTable() {
    DrawHistory history;
    AppendDrawRun(history, 40, 2024040);
    StatisticsPage page(history);
    page.resize(1000, 700);
    page.show();
    page.Refresh();
    QVERIFY(WaitUntil([&] { return !page.Busy() && page.Shown(); }));
    QTemporaryDir dir;
    test::AnswerFileDialog(dir.filePath(QStringLiteral("统计.pdf")));
    QTest::mouseClick(Find<QPushButton>(page, "统计导出PDF按钮"), Qt::LeftButton);
    const QStringList pages = PdfPages(dir.filePath(QStringLiteral("统计.pdf")));
    // The chart above, then the 49 numbers' rows: two pages.
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages[0].contains(Folded(QStringLiteral("号码统计　特码　2024001 – 2024040（40 期）"))),
             qPrintable(Lines(pages[0]).value(0)));
    QVERIFY(Compact(pages[0]).contains(QStringLiteral("近40期出现次数")));  // the chart's title
    const auto* table = Find<QTableView>(page, "号码统计表格");
    QStringList header, first;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
      header << table->model()->headerData(column, Qt::Horizontal).toString();
      first << table->model()->index(0, column).data().toString();
    }
    for (const QString& page : {pages[0], pages[1]})
      QVERIFY2(!LineStarting(page, header.join(' ')).isEmpty(), qPrintable(header.join(' ')));
    QVERIFY2(Lines(pages[0]).contains(first.join(' ')), qPrintable(first.join(' ')));
    QVERIFY(Compact(pages[1]).contains(QStringLiteral("第2/2页")));
  }

  void theChartPdfHoldsTheCanvasAndTheGrid() {
    test::PlanPage fixture;
    fixture.LoadDrawRun(40, 2024040);
    fixture.LoadPlans({"|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E"});
    fixture.ClickPlan(0);
    QVERIFY(fixture.Grid()->model()->rowCount() > 2);
    QTemporaryDir dir;
    test::AnswerFileDialog(dir.filePath(QStringLiteral("泄漏图")));
    QTest::mouseClick(fixture.Find<QPushButton>("泄漏图导出PDF按钮"), Qt::LeftButton);
    const QStringList pages = PdfPages(dir.filePath(QStringLiteral("泄漏图.pdf")));
    QVERIFY(!pages.isEmpty());
    const QAbstractItemModel& grid = *fixture.Grid()->model();
    const int draws = grid.rowCount() - 1;
    QVERIFY2(pages[0].contains(Folded(QStringLiteral("Stellix泄漏图　香港六合彩　%1 – %2（%3 期）")
                                          .arg(grid.index(draws, 0).data().toString(),
                                               grid.index(1, 0).data().toString())
                                          .arg(draws))),
             qPrintable(Lines(pages[0]).value(0)));
    const QString all = pages.join(QChar('\n'));
    QVERIFY(Lines(all).contains(QStringLiteral("开奖期号 特码 号 肖 头 尾 波")));
    QVERIFY(!all.contains(QStringLiteral("算出号")));  // hidden in the grid, left out of the print
    QVERIFY(Compact(pages.last()).contains(QStringLiteral("第%1/%1页").arg(pages.size())));
    QVERIFY(Compact(all).contains(QStringLiteral("特码提供")));  // a label of the canvas
  }

  void printingOpensThePreview() {
    TrendOfDraws trend(30);
    QVERIFY(trend.Ready());
    QString title;
    test::WhenModalShown<QPrintPreviewDialog>([&title](QPrintPreviewDialog* dialog) {
      title = dialog->windowTitle();
      dialog->reject();
    });
    QTest::mouseClick(Find<QPushButton>(trend.page, "走势打印按钮"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("打印预览"));
  }
};

QTEST_MAIN(PrintingTest)
#include "Printing_test.moc"

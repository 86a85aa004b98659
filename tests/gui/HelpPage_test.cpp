// The guide 说明 and the terms' tooltips in the main window: every entry of
// the term table finds its controls and shows its text on them, also on a
// page a tab shows later; F1 and the about page's button 说明 open the
// guide; the guide's worked examples equal what stellix-cli's eval and
// predict give for the same formula, draw and year, on the sample draw
// before a load and on the newest draw after one.
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include "app/EmbeddedServer.h"
#include "app/ProgramCore.h"
#include "app/windows/HelpText.h"
#include "app/windows/MainWindow.h"
#include "draws/DrawHistory.h"
#include "gui/GuiTestSupport.h"
#include "gui/OwnServerWindow.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"
#include "ui/TermTips.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

namespace {

QString PlainText(const QString& richText) { return QTextDocumentFragment::fromHtml(richText).toPlainText(); }

// The formula with the draw's numbers in place of A..G, written out here
// as the oracle: each letter, either case, is the two digits at its place.
std::string WithNumbers(std::string_view formula, const std::string& drawText) {
  std::string out;
  for (char c : formula) {
    const char upper = static_cast<char>(c >= 'a' && c <= 'g' ? c - 'a' + 'A' : c);
    if (upper >= 'A' && upper <= 'G')
      out += drawText.substr(static_cast<std::size_t>(upper - 'A') * 2, 2);
    else
      out += c;
  }
  return out;
}

// stellix-cli's answer without its line end; fails the test on an error.
QString Cli(const std::vector<std::string>& arguments) {
  const test::CliResult result = test::RunCli(arguments);
  if (result.status != 0) qFatal("stellix-cli failed: %s", result.err.c_str());
  std::string out = result.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return QString::fromStdString(out);
}

}  // namespace

class HelpPageTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempFolder> folder_;
  std::unique_ptr<EmbeddedServer> server_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;

  // The guide's text once it is shown.
  static QString ShownGuide(MainWindow& window) {
    auto* guide = Find<QWidget>(window, "说明页");
    if (!WaitUntil([guide] { return guide->isVisible(); }, 5000)) qFatal("说明页 was not shown");
    return Find<QTextBrowser>(*guide, "说明浏览框")->toPlainText();
  }

  // F1 with the focus in the draw grid of the active main window.
  static QString OpenGuideWithF1(MainWindow& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) qFatal("the main window never became active");
    QTest::keyClick(Find<QTableView>(window, "开奖高级表格"), Qt::Key_F1);
    return ShownGuide(window);
  }

  // The about page's button 说明.
  static QString OpenGuideWithButton(MainWindow& window) {
    Find<QTabWidget>(window, "选择夹1")->setCurrentWidget(Find<QWidget>(window, "关于软件页"));
    QTest::mouseClick(Find<QPushButton>(window, "说明按钮"), Qt::LeftButton);
    return ShownGuide(window);
  }

  // Every worked example of the guide equals stellix-cli's eval of the
  // formula with the numbers in place and its predict on the draw and year.
  static void CheckExamples(const QString& guide, const std::string& drawText, int year) {
    for (std::string_view formula : HelpText::kExampleFormulas) {
      const std::string withNumbers = WithNumbers(formula, drawText);
      const QString value = Cli({"eval", withNumbers});
      const QString valueLine = HelpText::ValueLine(QString::fromStdString(withNumbers), value);
      QVERIFY2(guide.contains(valueLine), qPrintable(valueLine));
      for (PredictKind kind : kPredictKinds) {
        const int count = HelpText::ExampleCount(kind);
        const QString prediction =
            Cli({"predict", "--year", std::to_string(year), "--formula", std::string(formula), "--draw", drawText,
                 "--count", std::to_string(count), "--kind", std::string(PredictKindCommandName(kind))});
        QVERIFY(!prediction.isEmpty());
        const QString line = HelpText::PredictionLine(kind, count, prediction);
        QVERIFY2(guide.contains(line), qPrintable(line));
      }
    }
  }

 private slots:
  void init() {
    folder_ = std::make_unique<test::TempFolder>();
    const std::string failure = test::StartOwnServerWindow(folder_->path(), server_, core_, window_);
    QVERIFY2(failure.empty(), failure.c_str());
  }
  void cleanup() {
    window_.reset();
    core_.reset();
    server_.reset();
    folder_.reset();
  }

  void EveryTermTipFindsItsControlsAndShowsItsText() {
    MainWindow& window = *window_;
    QVERIFY(!ui::TermTips().empty());
    for (const ui::TermTip& tip : ui::TermTips()) {
      const QString source = QCoreApplication::translate("TermTips", tip.text);
      QVERIFY2(!source.trimmed().isEmpty(), tip.page);
      auto* page = Find<QWidget>(window, tip.page);
      QVERIFY(!tip.controls.empty());
      for (const char* name : tip.controls) {
        const QString shown = Find<QWidget>(*page, name)->toolTip();
        QVERIFY2(shown == ui::TermTipText(tip), name);
        QCOMPARE(PlainText(shown), source);
      }
    }
    // A page a tab shows later gets its tips when shown.
    auto* tabs = Find<QTabWidget>(window, "选择夹2");
    auto* later = new QWidget;
    later->setObjectName(QStringLiteral("走势图页"));
    auto* rangeBox = new QWidget(later);
    rangeBox->setObjectName(QStringLiteral("走势期数编辑框"));
    tabs->addTab(later, QStringLiteral("后建"));
    QVERIFY(rangeBox->toolTip().isEmpty());
    tabs->setCurrentWidget(later);
    QVERIFY(!rangeBox->toolTip().isEmpty());
    QCOMPARE(rangeBox->toolTip(), Find<QWidget>(window, "走势期数编辑框")->toolTip());
  }

  void F1AndTheAboutButtonOpenTheGuide() {
    MainWindow& window = *window_;
    window.show();
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("说明页")) == nullptr);
    const QString guide = OpenGuideWithF1(window);
    // The contents list at the top links to the sections below.
    QVERIFY(guide.startsWith(QStringLiteral("说明")));
    QVERIFY(guide.indexOf(QStringLiteral("目录")) < guide.indexOf(QStringLiteral("两个算例")));
    auto* browser = Find<QTextBrowser>(window, "说明浏览框");
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    browser->scrollToAnchor(QStringLiteral("luck"));
    QVERIFY(browser->verticalScrollBar()->value() > 0);

    Find<QWidget>(window, "说明页")->hide();
    QCOMPARE(OpenGuideWithButton(window), guide);
    // One guide window, shown again.
    QCOMPARE(window.findChildren<QWidget*>(QStringLiteral("说明页")).size(), 1);
  }

  void WorkedExamplesEqualTheCli() {
    MainWindow& window = *window_;
    window.show();

    // Before any load: the sample draw 01 .. 07.
    QString guide = OpenGuideWithF1(window);
    QVERIFY(guide.contains(QStringLiteral("示例开奖")));
    CheckExamples(guide, "01020304050607", core_->history.CurrentTable()->lunarYear);
    Find<QWidget>(window, "说明页")->hide();

    // After a load: the newest draw, with the table the analyses use.
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    window.LoadKind(QStringLiteral("香港六合彩"));
    QVERIFY(WaitUntil([&] { return finished.count() > 0; }, 60000));
    const DrawSnapshot draws = core_->history.Snapshot();
    QVERIFY(!draws->empty());
    const DrawRecord& newest = draws->front();
    guide = OpenGuideWithButton(window);
    QVERIFY2(guide.contains(QString::fromStdString(newest.period)), newest.period.c_str());
    QVERIFY(!guide.contains(QStringLiteral("示例开奖")));
    CheckExamples(guide, newest.DrawText(), core_->history.CurrentTable()->lunarYear);
  }
};

STELLIX_GUI_TEST_MAIN(HelpPageTest)
#include "HelpPage_test.moc"

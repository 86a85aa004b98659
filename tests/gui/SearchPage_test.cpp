// The search tab with real widgets: a seeded search started by a click lists
// the rows the command line lists, stops by itself at 28 rows, follows the
// settings as they are typed (also during a search), and a focused row shows
// the history the command line prints for its formula.
#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "app/windows/PageSources.h"
#include "search/ChanceTally.h"
#include "search/SearchLuck.h"
#include "stats/LuckExplanation.h"
#include "search/windows/FoundFormulaModel.h"
#include "search/windows/SearchPage.h"
#include "SearchTabFixture.h"
#include "ui/ColourPicker.h"
#include "ui/Colours.h"
#include "ui/ProjectContacts.h"
#include "ui/Utf8Text.h"

using namespace stellix;
using namespace stellix::test;

namespace {
constexpr int kDraws = 60;
const QString kStart = QStringLiteral("开始搜索公式");
const QString kStop = QStringLiteral("停止搜索公式");
}  // namespace

class SearchPageTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  T* Find(const char* name) {
    return test::Find<T>(*page_, name);
  }
  QPushButton* StartButton() { return Find<QPushButton>("开始搜索公式按钮"); }
  QTreeView* FoundList() { return Find<QTreeView>("找公式列表框"); }
  QLineEdit* FormulaBox() { return Find<QLineEdit>("公式编辑框"); }
  QPlainTextEdit* Display() { return Find<QPlainTextEdit>("显示编辑框"); }

  // Replaces a box's text the way a user does: select all, type.
  static void Retype(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  static void Repaste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
  }
  void ClickRow(QTreeView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  }
  std::string CliHistory(const QString& formula, const char* kind, int count, int periods = 20) {
    const CliResult result = RunCli({"history", "--draws", drawFile_, "--formula", formula.toStdString(), "--kind",
                                     kind, "--count", std::to_string(count), "--periods", std::to_string(periods)});
    if (result.status != 0) qFatal("stellix-cli history failed: %s", result.err.c_str());
    return result.out;
  }

  QTemporaryDir dir_;
  std::string drawFile_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<SearchPage> page_;

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    drawFile_ = (dir_.path() + QStringLiteral("/draws.csv")).toStdString();
    WriteDrawFile(drawFile_, kDraws);
    core_ = MakeCore(dir_.path(), drawFile_, false);
    page_ = std::make_unique<SearchPage>(SearchPageSourcesOf(*core_));
    page_->show();
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    page_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page_.get()));
  }
  void cleanup() {
    page_.reset();
    core_.reset();
  }

  void opensWithTheNoteAndTheStartButtonDisabled() {
    QCOMPARE(Display()->toPlainText(), AsShown(ui::FixedNote().toStdString()));
    QCOMPARE(FormulaBox()->text(), QStringLiteral("请先搜索合适的公式或从收藏中选择公式"));
    QVERIFY(!StartButton()->isEnabled());
    QCOMPARE(StartButton()->text(), kStart);
    page_->SetSearchEnabled(true);
    QVERIFY(StartButton()->isEnabled());
  }

  // A seeded search stops by itself at 28 rows, and they are the rows the
  // command line lists for the same seed and settings, newest on top.
  void seededSearchListsTheCommandLineRowsAndStopsAt28() {
    page_->SetSearchEnabled(true);
    page_->SetSearchSeed(4242);
    QSignalSpy status(page_.get(), &SearchPage::statusChanged);
    // Start, stop and start again at once: the second start waits for the
    // first search's workers, and nothing the first one reported reaches the
    // new list. The first search asks for more than 100 %: it lists nothing
    // and so cannot end by itself before the stop (at 65 % its workers can
    // find 28 rows before the second click on a slow machine, and that click
    // then starts a search instead of stopping one).
    Retype(Find<QLineEdit>("编辑框1"), QStringLiteral("100"));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QCOMPARE(StartButton()->text(), kStop);
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QCOMPARE(StartButton()->text(), kStart);
    Retype(Find<QLineEdit>("编辑框1"), QStringLiteral("65"));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QCOMPARE(StartButton()->text(), kStop);
    QTRY_COMPARE_WITH_TIMEOUT(StartButton()->text(), kStart, 120000);
    QTRY_VERIFY(!core_->formulaSearch.Running());
    QCOMPARE(FoundList()->model()->rowCount(), 28);

    const CliResult cli = RunCli({"search", "--draws", drawFile_, "--seed", "4242", "--min", "65"});
    QCOMPARE(cli.status, 0);
    std::vector<QJsonObject> lines = JsonLines(cli.out);
    QCOMPARE(lines.size(), std::size_t{29});  // 28 rows and the summary
    const QAbstractItemModel& model = *FoundList()->model();
    for (int i = 0; i < 28; ++i) {
      const QJsonObject& line = lines[static_cast<std::size_t>(27 - i)];  // the newest row is on top
      QCOMPARE(model.index(i, 0).data().toString(), line["formula"].toString());
      QCOMPARE(model.index(i, 1).data().toString(), line["accuracy"].toString());
      // The chance level and p-value beside the accuracy, as the command line counts them.
      QCOMPARE(model.index(i, 2).data().toString(),
               QString::fromStdString(ChancePercentText(line["chance"].toString().toDouble())));
      QCOMPARE(model.index(i, 3).data().toString(),
               QString::fromStdString(ShortPValueText(line["p_value"].toString().toDouble())));
      QCOMPARE(model.index(i, 4).data().toString(), line["next"].toString());
      QCOMPARE(model.index(i, 5).data().toString(), QString::number(line["hit_run"].toInt()));
      QCOMPARE(model.index(i, 6).data().toString(), QString::number(line["miss_run"].toInt()));
    }
    // The status counts the search's luck with the command line's chance
    // per candidate, for the candidates the window tried. That chance is an
    // average over the candidates tried, and the two searches (two threads
    // each) stop after different candidates: one step of the shown decimal
    // either way is the same count.
    const QJsonObject& cliSummary = lines.back();
    QCOMPARE(cliSummary["listed"].toInt(), 28);
    const double perCandidate =
        cliSummary["expected_by_luck"].toString().toDouble() / cliSummary["candidates"].toDouble();
    const std::uint64_t tried = core_->formulaSearch.Verified();
    QTRY_VERIFY(status.last().at(0).toString().startsWith(QStringLiteral("公式搜索已结束：")));
    QStringList lucks;
    for (const double step : {-0.1, 0.0, 0.1}) {
      lucks << QString::fromStdString(SearchLuckText(tried, 28, perCandidate * double(tried) + step, 65));
    }
    const QString shown = status.last().at(0).toString();
    QVERIFY2(std::any_of(lucks.begin(), lucks.end(), [&](const QString& luck) { return shown.contains(luck); }),
             qPrintable(shown + " / " + lucks.join(" | ")));
    // The tab says it whole too, beneath the list.
    QCOMPARE(Find<QLabel>("搜索运气标签")->text(), status.last().at(0).toString());
    const QStringList headers = {"搜索出的公式", "准确率", "机会水平", "p", "下期参考", "连对", "连错"};
    const QList<int> widths = {160, 50, 64, 50, 300, 50, 50};
    for (int c = 0; c < 7; ++c) {
      QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers[c]);
      QCOMPARE(FoundList()->header()->sectionSize(c), widths[c]);
    }
    // The last candidate stays in the formula box.
    QTRY_VERIFY(FormulaBox()->text() != QStringLiteral("请先搜索合适的公式或从收藏中选择公式"));

    // A focused row shows its formula and the history the command line
    // prints for it; its 下期号码 is the row's 下期参考.
    ClickRow(FoundList(), 3);
    const QString formula = model.index(3, 0).data().toString();
    QCOMPARE(FormulaBox()->text(), formula);
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(formula, "special", 20)));
    QVERIFY(Display()->toPlainText().endsWith(QStringLiteral("下期号码：") +
                                              model.index(3, FoundFormulaModel::kNext).data().toString()));
    const QString summary = QStringLiteral("当前准确率：") + model.index(3, 1).data().toString() + QStringLiteral("%");
    QVERIFY(Display()->toPlainText().contains(summary));
    // The hidden verification list holds the 18 verified periods.
    auto* verification = Find<QTreeView>("验证列表框");
    QVERIFY(!verification->isVisible());
    QCOMPARE(verification->model()->rowCount(), 18);
    QCOMPARE(verification->model()->columnCount(), 4);

    // The keyboard moves the focus to the next row, which shows its own.
    QTest::keyClick(FoundList(), Qt::Key_Down);
    QCOMPARE(FormulaBox()->text(), model.index(4, 0).data().toString());
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(model.index(4, 0).data().toString(), "special", 20)));

    // Ctrl+C copies the selected rows as tab-separated lines.
    QTest::keyClick(FoundList(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(FoundList(), Qt::Key_C, Qt::ControlModifier);
    QString expected;
    for (int row : {3, 4}) {
      QStringList cells;
      for (int c = 0; c < FoundFormulaModel::kColumnCount; ++c) cells << model.index(row, c).data().toString();
      expected += cells.join('\t') + '\n';
    }
    QCOMPARE(QApplication::clipboard()->text(), expected);
  }

  // Enter in the formula box shows the history of the formula typed there.
  // A period box above the draws loaded is rewritten to their number first.
  void enterShowsTheHistoryOfATypedFormula() {
    Retype(FormulaBox(), QStringLiteral("A+B*3"));
    QTest::keyClick(FormulaBox(), Qt::Key_Return);
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(QStringLiteral("A+B*3"), "special", 20)));
    Retype(Find<QLineEdit>("开奖期数编辑框"), QStringLiteral("500"));
    Retype(FormulaBox(), QStringLiteral("C-D"));
    QTest::keyClick(FormulaBox(), Qt::Key_Return);
    QCOMPARE(Find<QLineEdit>("开奖期数编辑框")->text(), QString::number(kDraws));
    QCOMPARE(Find<QTreeView>("验证列表框")->model()->rowCount(), kDraws - 2);
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(QStringLiteral("C-D"), "special", 20, kDraws)));
  }

  // A formula is read trimmed of the blanks at its ends (the box then shows
  // it trimmed); one holding a character nobody can see is refused in the
  // history box, naming it, and stays in the formula box as typed.
  void blanksAtTheEndsAreTrimmedAndHiddenCharactersRefused() {
    FormulaBox()->clear();
    FormulaBox()->insert(QStringLiteral(" A+B*3\t"));  // as a paste does
    QTest::keyClick(FormulaBox(), Qt::Key_Return);
    QCOMPARE(FormulaBox()->text(), QStringLiteral("A+B*3"));
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(QStringLiteral("A+B*3"), "special", 20)));
    const QString hidden = QStringLiteral("A+B\uFEFF*3");
    FormulaBox()->clear();
    FormulaBox()->insert(hidden);
    QTest::keyClick(FormulaBox(), Qt::Key_Return);
    QCOMPARE(FormulaBox()->text(), hidden);
    QCOMPARE(Display()->toPlainText(),
             QStringLiteral("公式的第 4 个字符是看不见的 U+FEFF（字节顺序标记），请删除后再试"));
  }

  // A pasted formula longer than a line edit's default maximum is read
  // whole: cut at 32 767 characters it would lose its last "+B".
  void aFormulaLongerThanTheDefaultBoxMaximumIsReadWhole() {
    const QString formula = QStringLiteral("A") + QStringLiteral("+0").repeated(19'999) + QStringLiteral("+B");
    QVERIFY(formula.size() > 32'767);
    FormulaBox()->clear();
    FormulaBox()->insert(formula);  // as a paste does
    QCOMPARE(FormulaBox()->text().size(), formula.size());
    QTest::keyClick(FormulaBox(), Qt::Key_Return);
    QCOMPARE(Display()->toPlainText(), AsShown(CliHistory(formula, "special", 20)));
  }

  // A count box that gains the focus selects its kind, whichever was selected.
  void focusingACountBoxSelectsItsKind_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::newRow("zodiac") << "搜索生肖量编辑框"
                            << "搜索生肖单选框" << int(PredictKind::Zodiac);
    QTest::newRow("tail") << "搜特码尾号编辑框"
                          << "搜特码尾号单选框" << int(PredictKind::Tail);
    QTest::newRow("head") << "搜特码头号编辑框"
                          << "搜特码头号单选框" << int(PredictKind::Head);
    QTest::newRow("colour") << "搜特码波色编辑框"
                            << "搜特码波色单选框" << int(PredictKind::Colour);
    QTest::newRow("special") << "搜索特码量编辑框"
                             << "搜特码单选框" << int(PredictKind::Numbers);
  }
  void focusingACountBoxSelectsItsKind() {
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(int, kind);
    // Start from another kind than the one the box selects.
    auto* other = Find<QRadioButton>(kind == int(PredictKind::Zodiac) ? "搜特码单选框" : "搜索生肖单选框");
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(other->isChecked());
    QTest::mouseClick(page_->findChild<QLineEdit*>(box), Qt::LeftButton);
    QVERIFY(page_->findChild<QRadioButton*>(button)->isChecked());
    QVERIFY(!other->isChecked());
    QCOMPARE(int(core_->searchSettings->Values().kind), kind);
  }

  // Checking one run limit clears the other; clearing one changes nothing else.
  void runLimitsExcludeEachOther() {
    auto* hits = Find<QCheckBox>("限连对选择框1");
    auto* misses = Find<QCheckBox>("限连错选择框2");
    QTest::mouseClick(hits, Qt::LeftButton);
    QVERIFY(hits->isChecked());
    QVERIFY(core_->searchSettings->Values().hitRunChecked);
    QTest::mouseClick(misses, Qt::LeftButton);
    QVERIFY(misses->isChecked());
    QVERIFY(!hits->isChecked());
    QVERIFY(core_->searchSettings->Values().missRunChecked);
    QVERIFY(!core_->searchSettings->Values().hitRunChecked);
    QTest::mouseClick(misses, Qt::LeftButton);
    QVERIFY(!misses->isChecked());
    QVERIFY(!hits->isChecked());
    QVERIFY(!core_->searchSettings->Values().missRunChecked);
  }

  // The boxes are read as the user types them, also while a search runs: a
  // minimum nothing can exceed lists nothing until it is lowered, and a
  // period box above the draws loaded is rewritten to their number.
  void typedSettingsTakeEffectDuringASearch() {
    page_->SetSearchEnabled(true);
    Retype(Find<QLineEdit>("编辑框1"), QStringLiteral("100"));
    Retype(Find<QLineEdit>("开奖期数编辑框"), QStringLiteral("500"));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QTRY_COMPARE(Find<QLineEdit>("开奖期数编辑框")->text(), QString::number(kDraws));
    QTRY_VERIFY(core_->formulaSearch.Verified() > 5000);
    QCOMPARE(FoundList()->model()->rowCount(), 0);
    QCOMPARE(StartButton()->text(), kStop);

    // Pasted, so that no shorter minimum ("5") is read in between.
    Repaste(Find<QLineEdit>("开奖期数编辑框"), QStringLiteral("20"));
    Repaste(Find<QLineEdit>("编辑框1"), QStringLiteral("50"));
    // The lowered minimum lets rows in; the search then ends at 28 rows.
    QTRY_COMPARE(FoundList()->model()->rowCount(), 28);
    QTRY_COMPARE(StartButton()->text(), kStart);
    QTRY_VERIFY(!core_->formulaSearch.Running());
    for (int row = 0; row < FoundList()->model()->rowCount(); ++row) {
      QVERIFY(FoundList()->model()->index(row, 1).data().toString().toDouble() > 50);
    }
  }

  // A row chosen as a search stops keeps its formula in the box: the last
  // candidate sampled before the choice does not come back over it.
  void aChosenRowStaysWhenTheSearchEnds() {
    page_->SetSearchEnabled(true);
    Repaste(Find<QLineEdit>("编辑框1"), QStringLiteral("80"));
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(FoundList()->model()->rowCount() >= 1, 60000);
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    ClickRow(FoundList(), 0);
    const QString chosen = FoundList()->model()->index(0, 0).data().toString();
    QCOMPARE(FormulaBox()->text(), chosen);
    core_->formulaSearch.Wait();
    test::DrainEvents();  // the end's report and its last sample
    QCOMPARE(FormulaBox()->text(), chosen);
  }

  // The status section names the verified candidates, the rate and the rows.
  void statusShowsTheSearch() {
    page_->SetSearchEnabled(true);
    QSignalSpy status(page_.get(), &SearchPage::statusChanged);
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QTRY_VERIFY(status.count() >= 2);
    QTest::mouseClick(StartButton(), Qt::LeftButton);
    QTRY_VERIFY(!core_->formulaSearch.Running());
    QTRY_VERIFY(status.last().at(0).toString().startsWith(QStringLiteral("公式搜索已结束：")));
    const QString last = status.last().at(0).toString();
    QVERIFY2(last.contains(QStringLiteral("已试 %1 个公式").arg(core_->formulaSearch.Verified())), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("列出 %1 个").arg(FoundList()->model()->rowCount())), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("纯靠运气约")), qPrintable(last));
  }

  // The link beside the history box opens the explanation of its figures.
  void theLinkExplainsTheFigures() {
    auto ok = ModalCatcher::ClickOk();
    QTest::mouseClick(Find<QPushButton>("数字说明链接"), Qt::LeftButton);
    QCOMPARE(ok.seen(), 1);
    QCOMPARE(ok.text(), ui::Utf8Text(LuckExplanationText()));
  }

  // The colour pickers colour the history box; a cancelled pick changes nothing.
  void colourPickersColourTheHistoryBox() {
    auto* textPicker = Find<ui::ColourPicker>("颜色选择器1");
    auto* backPicker = Find<ui::ColourPicker>("颜色选择器2");
    {
      auto pick = ModalCatcher([](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(255, 0, 0));
        dialog.accept();
      });
      QTest::mouseClick(textPicker, Qt::LeftButton);
      QCOMPARE(pick.seen(), 1);
    }
    QCOMPARE(page_->TextColour(), 255u);
    QCOMPARE(Display()->palette().color(QPalette::Text), QColor(255, 0, 0));
    {
      auto cancel = ModalCatcher([](QDialog& dialog) {
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(0, 0, 255));
        dialog.reject();
      });
      QTest::mouseClick(backPicker, Qt::LeftButton);
      QCOMPARE(cancel.seen(), 1);
    }
    QCOMPARE(page_->BackgroundColour(), 0xFFFFFFu);
    page_->SetDisplayColours(0x00FF00, 0x123456);
    QCOMPARE(Display()->palette().color(QPalette::Base), ui::ToQColor(0x123456));
    QCOMPARE(backPicker->Colour(), 0x123456u);
  }
};

QTEST_MAIN(SearchPageTest)
#include "SearchPage_test.moc"

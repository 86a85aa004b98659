// The plan manager: opened by a double click on 方案列表; adds, changes and
// deletes plans, storing the list at once (read back from the database);
// refuses empty formulas and formulas holding a separator.
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest>

#include <sqlite3.h>

#include "PlanPageFixture.h"
#include "plans/windows/PlanManagerWindow.h"

using stellix::test::kHongKong;
using stellix::test::PlanPage;

namespace {

// A plan text is a leading bar followed by five formulas, each set off by a bar, so splitting it
// on '|' gives an empty first field and the formulas at indexes 1 to 5.
const std::string kPlan1 = "|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E";
const std::string kPlan2 = "|A+B|C*2|D-E|F+G|A*B";
// kPlan3 is exactly what Type produces from {"G-1", "B+C", "E*3", "A+D", "F-2"}, so the tests that
// add those formulas expect kPlan3 as the new third plan.
const std::string kPlan3 = "|G-1|B+C|E*3|A+D|F-2";

}  // namespace

// Each test slot builds its own PlanPage, so every test starts from a fresh temporary database and
// a fresh chart page.
class PlanManagerWindowTest : public QObject {
  Q_OBJECT

  // Double-clicks 方案列表 at `point` (an item's centre or empty space) and
  // returns the manager window it opened. A double click is a click, then
  // the second press that the window system turns into a double click.
  stellix::PlanManagerWindow* OpenManager(PlanPage& fixture, QPoint point) {
    QTest::mouseClick(fixture.PlanList()->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(fixture.PlanList()->viewport(), Qt::LeftButton, {}, point);
    // The lookup searches the chart page's children, so it only finds a manager created with the
    // page as its parent. It yields nullptr when no window opened, and the callers check that with
    // QVERIFY.
    auto* window = fixture.page().findChild<stellix::PlanManagerWindow*>();
    // A window that never becomes exposed is reported as nullptr as well, so a test never drives a
    // window that is not shown.
    if (window && !QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
  }
  stellix::PlanManagerWindow* OpenManagerOn(PlanPage& fixture, int item) {
    // `item` is a zero-based top-level row of 方案列表, and the double click lands on the centre of
    // that row's rectangle.
    return OpenManager(fixture, fixture.PlanRowRect(item).center());
  }
  // This point is 20 px in from the left and 5 px above the viewport's bottom. It is empty space
  // only while the rows do not reach that far down, which holds for the few plans these tests
  // load.
  QPoint EmptySpace(PlanPage& fixture) { return {20, fixture.PlanList()->viewport()->height() - 5}; }

  // Each box is cleared first so the typed text replaces whatever the window loaded. keyClicks
  // sends one key event per character, so the input takes the same path as typing.
  void Type(stellix::PlanManagerWindow* window, const std::array<std::string, 5>& formulas) {
    for (int k = 0; k < 5; ++k) {
      // The boxes are named from 1 while the array index starts at 0. 编辑框6, which holds the whole
      // plan text, is left alone.
      auto* box = window->findChild<QLineEdit*>(QString("编辑框%1").arg(k + 1));
      box->clear();
      QTest::keyClicks(box, QString::fromStdString(formulas[static_cast<std::size_t>(k)]));
    }
  }
  // Makes every later store of the Hong Kong plan row fail, as a file that
  // cannot be written does.
  void RefusePlanStores(const std::string& file) {
    // A second connection opens the same file and adds triggers that abort any UPDATE or INSERT on
    // the kind's table. DELETE is not blocked, yet the delete case below still expects a failure,
    // so removing a plan is also stored through one of these statements.
    sqlite3* raw = nullptr;
    // A failing QCOMPARE returns only from this helper, so the calling test carries on after the
    // failure is recorded.
    QCOMPARE(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    QCOMPARE(
        sqlite3_exec(raw,
                     "CREATE TRIGGER refuse_update BEFORE UPDATE ON 香港六合彩 BEGIN SELECT RAISE(ABORT, 'no'); END;"
                     "CREATE TRIGGER refuse_insert BEFORE INSERT ON 香港六合彩 BEGIN SELECT RAISE(ABORT, 'no'); END;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
  }
  QPushButton* Button(stellix::PlanManagerWindow* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromUtf8(name));
  }

 private slots:
  // Opening on empty space means nothing is loaded: every box is empty and delete is disabled.
  void opensWithNoPlanSelected() {
    PlanPage fixture;
    fixture.LoadPlans({kPlan1});
    auto* window = OpenManager(fixture, EmptySpace(fixture));
    QVERIFY(window);
    QVERIFY(window->isModal());
    QCOMPARE(window->windowTitle(), QString("Stellix方案管理"));
    QCOMPARE(window->size(), QSize(495, 313));
    // The plan an addition makes: the second of the list.
    QCOMPARE(window->findChild<QGroupBox*>("分组框1")->title(), QString("方案2"));
    // The range runs up to 6 so that the whole-plan box 编辑框6 is checked as well.
    for (int k = 1; k <= 6; ++k) QCOMPARE(window->findChild<QLineEdit*>(QString("编辑框%1").arg(k))->text(), QString());
    QVERIFY(!Button(window, "删除按钮")->isEnabled());
    QCOMPARE(Button(window, "手动添加按钮")->text(), QString("手动新增"));
    QCOMPARE(Button(window, "修改按钮")->text(), QString("修改"));
  }

  void opensOnTheSelectedPlan_data() {
    QTest::addColumn<QString>("plan");
    QTest::addColumn<bool>("loadable");
    QTest::newRow("a plan") << QString::fromStdString(kPlan2) << true;
    // The row names count the pieces that split gives, including the leading empty one. These
    // plans hold three and four formulas, are shown whole in 编辑框6, and leave the formula boxes
    // empty with delete disabled.
    QTest::newRow("four fields") << "|A|B|C" << false;
    QTest::newRow("five fields") << "|A|B|C|D" << false;
  }
  void opensOnTheSelectedPlan() {
    QFETCH(QString, plan);
    QFETCH(bool, loadable);
    PlanPage fixture;
    fixture.LoadPlans({kPlan1, plan.toStdString()});
    auto* window = OpenManagerOn(fixture, 1);
    QVERIFY(window);
    QCOMPARE(window->findChild<QLineEdit*>("编辑框6")->text(), plan);
    QCOMPARE(window->findChild<QGroupBox*>("分组框1")->title(), QString("方案2"));  // the plan opened
    const QStringList fields = plan.split('|');
    for (int k = 1; k <= 5; ++k)
      QCOMPARE(window->findChild<QLineEdit*>(QString("编辑框%1").arg(k))->text(), loadable ? fields[k] : QString());
    QCOMPARE(Button(window, "删除按钮")->isEnabled(), loadable);
  }

  void refusedFormulasKeepTheWindowOpen_data() {
    QTest::addColumn<QString>("third");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << stellix::PlanManagerWindow::kIncompleteMessage;
    QTest::newRow("bar") << "A|B" << stellix::PlanManagerWindow::kSeparatorMessage;
    // A '#' inside a formula is refused with the same separator message as a '|'.
    QTest::newRow("hash") << "A#B" << stellix::PlanManagerWindow::kSeparatorMessage;
  }
  void refusedFormulasKeepTheWindowOpen() {
    QFETCH(QString, third);
    QFETCH(QString, message);
    // Both buttons must refuse the same formulas. Each one gets a fresh fixture so the first run
    // cannot affect the second.
    for (const char* button : {"手动添加按钮", "修改按钮"}) {
      PlanPage fixture;
      fixture.LoadPlans({kPlan1});
      auto* window = OpenManagerOn(fixture, 0);
      QVERIFY(window);
      Type(window, {"A+B", "C", third.toStdString(), "D", "E"});
      const stellix::test::ShownMessage shown =
          stellix::test::AnswerMessageBox([&] { QTest::mouseClick(Button(window, button), Qt::LeftButton); });
      QCOMPARE(shown.title, QString("信息："));
      QCOMPARE(shown.text, message);
      QVERIFY(window->isVisible());
      // A refused formula leaves both the stored list and the shown list untouched.
      QCOMPARE(fixture.database().LoadPlanList(kHongKong), std::vector<std::string>{kPlan1});
      QCOMPARE(fixture.PlanColumn(1), std::vector<std::string>{kPlan1});
    }
  }

  // A store the database refuses (a read-only or damaged file) is said,
  // and the list shows what is stored: the change is undone.
  void aStoreThatFailsIsSaidAndUndone_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("add") << "手动添加按钮";
    QTest::newRow("change") << "修改按钮";
    QTest::newRow("delete") << "删除按钮";
  }
  void aStoreThatFailsIsSaidAndUndone() {
    QFETCH(QString, button);
    PlanPage fixture;
    fixture.LoadPlans({kPlan1, kPlan2});
    // The plan is selected before the triggers exist, so its verification runs against a file that
    // can still be written. Opening on item 1 then loads a plan, which enables all three buttons.
    fixture.ClickPlan(1);
    RefusePlanStores(fixture.DatabaseFile());
    auto* window = OpenManagerOn(fixture, 1);
    QVERIFY(window);
    Type(window, {"G-1", "B+C", "E*3", "A+D", "F-2"});
    // Every one of the three signals is counted, because a refused store must emit none of them.
    int emitted = 0;
    for (auto signal : {&stellix::PlanManagerWindow::planAdded, &stellix::PlanManagerWindow::planChanged,
                        &stellix::PlanManagerWindow::planDeleted}) {
      connect(window, signal, [&emitted] { ++emitted; });
    }
    const stellix::test::ShownMessage shown = stellix::test::AnswerMessageBox([&] {
      QTest::mouseClick(Button(window, button.toUtf8().constData()), Qt::LeftButton);
    });
    QCOMPARE(shown.title, QString("信息："));
    QCOMPARE(shown.text, QString(stellix::PlanManagerWindow::kStoreFailedMessage));
    QVERIFY(window->isVisible());
    QCOMPARE(emitted, 0);
    const std::vector<std::string> stored{kPlan1, kPlan2};
    // After the failure, the in-memory list, both columns of 方案列表 and the database must all still
    // hold the two stored plans.
    QCOMPARE(fixture.core().plans.Texts(), stored);
    QCOMPARE(fixture.PlanColumn(1), stored);
    QCOMPARE(fixture.PlanColumn(0), (std::vector<std::string>{"方案1", "方案2"}));
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), stored);
    // The window is closed explicitly, since the failed store leaves it open.
    window->close();
  }

  // A pasted formula longer than a line edit's default maximum is stored
  // and shown whole, never cut.
  void aLongFormulaIsStoredWhole() {
    PlanPage fixture;
    // These made-up draws give the verification that follows the add something to run on.
    fixture.LoadDrawRun(30, 2024130);
    fixture.LoadPlans({kPlan1});
    auto* window = OpenManager(fixture, EmptySpace(fixture));
    QVERIFY(window);
    Type(window, {"A", "B", "C", "D", "E"});
    // The formula is 1 + 2 × 20000 + 2 = 40003 characters, which is above the 32767 that a
    // QLineEdit accepts by default.
    const QString longFormula = QStringLiteral("A") + QStringLiteral("+0").repeated(20'000) + QStringLiteral("+B");
    auto* first = window->findChild<QLineEdit*>("编辑框1");
    first->clear();
    // insert is used instead of keyClicks because 40003 separate key events would be needlessly
    // slow.
    first->insert(longFormula);  // as a paste does
    QTest::mouseClick(Button(window, "手动添加按钮"), Qt::LeftButton);
    QTRY_VERIFY(!fixture.page().findChild<stellix::PlanManagerWindow*>());
    QVERIFY(fixture.WaitForVerification());
    // With the other four formulas added, the stored plan is 40003 + 9 = 40012 characters.
    const std::string plan = "|" + longFormula.toStdString() + "|B|C|D|E";
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), (std::vector<std::string>{kPlan1, plan}));
    // The text is ASCII only, so its QString length in UTF-16 units equals the std::string byte
    // count.
    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text().size(), static_cast<qsizetype>(plan.size()));
  }

  void addStoresSelectsAndVerifies() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({kPlan1, kPlan2});
    // Plan 1 is selected and the manager opened on it, yet an addition still appends the new plan
    // after the last one.
    fixture.ClickPlan(0);
    auto* window = OpenManagerOn(fixture, 0);
    QVERIFY(window);
    Type(window, {"G-1", "B+C", "E*3", "A+D", "F-2"});
    QTest::mouseClick(Button(window, "手动添加按钮"), Qt::LeftButton);

    QTRY_VERIFY(!fixture.page().findChild<stellix::PlanManagerWindow*>());
    QVERIFY(fixture.WaitForVerification());
    QTreeView* list = fixture.PlanList();
    QCOMPARE(fixture.PlanColumn(0), (std::vector<std::string>{"方案1", "方案2", "方案3"}));
    QCOMPARE(fixture.PlanColumn(1), (std::vector<std::string>{kPlan1, kPlan2, kPlan3}));
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), (std::vector<std::string>{kPlan1, kPlan2, kPlan3}));
    // The new third row, index 2, becomes both current and selected.
    QCOMPARE(list->currentIndex().row(), 2);
    QVERIFY(list->selectionModel()->isRowSelected(2, {}));
    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text(), QString::fromStdString(kPlan3));
    // Verified: the grid's hidden column holds the new plan's predictions,
    // which differ from the first plan's.
    QCOMPARE(fixture.Grid()->model()->rowCount(), 20);
    const QString predictions = fixture.Grid()->model()->index(0, 7).data().toString();
    // The list is reloaded with plan 1 alone and that plan selected, which gives the first plan's
    // predictions to compare against.
    fixture.LoadPlans({kPlan1});
    fixture.ClickPlan(0);
    QVERIFY(fixture.Grid()->model()->index(0, 7).data().toString() != predictions);
  }

  void changeKeepsTheNameAndVerifies() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({kPlan1, kPlan2, kPlan3});
    fixture.ClickPlan(1);
    auto* window = OpenManagerOn(fixture, 1);
    QVERIFY(window);
    // Replacing the third formula D-E of kPlan2 with A*7 yields the `changed` text checked below.
    auto* head = window->findChild<QLineEdit*>("编辑框3");
    head->clear();
    QTest::keyClicks(head, "A*7");
    QTest::mouseClick(Button(window, "修改按钮"), Qt::LeftButton);

    QTRY_VERIFY(!fixture.page().findChild<stellix::PlanManagerWindow*>());
    QVERIFY(fixture.WaitForVerification());
    const std::string changed = "|A+B|C*2|A*7|F+G|A*B";
    QCOMPARE(fixture.PlanColumn(0), (std::vector<std::string>{"方案1", "方案2", "方案3"}));
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), (std::vector<std::string>{kPlan1, changed, kPlan3}));
    QCOMPARE(fixture.Find<QLineEdit>("公式编辑框1")->text(), QString::fromStdString(changed));
    // The predictions text is split on bars like a plan text. The field at index 3, where a plan
    // keeps its third formula, must not be empty.
    QVERIFY(fixture.Grid()->model()->index(0, 7).data().toString().split('|')[3] != QString());
  }

  void changeWithNoPlanSelectedStoresTheSameList() {
    PlanPage fixture;
    fixture.LoadPlans({kPlan1});
    // Only the database is emptied, while the in-memory list keeps kPlan1. Finding kPlan1 stored
    // afterwards therefore shows that the change wrote the list back.
    fixture.database().StorePlanList(kHongKong, {});  // shows that the list is stored again
    auto* window = OpenManager(fixture, EmptySpace(fixture));
    QVERIFY(window);
    Type(window, {"A", "B", "C", "D", "E"});
    QTest::mouseClick(Button(window, "修改按钮"), Qt::LeftButton);
    QTRY_VERIFY(!fixture.page().findChild<stellix::PlanManagerWindow*>());
    QCOMPARE(fixture.PlanColumn(1), std::vector<std::string>{kPlan1});
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), std::vector<std::string>{kPlan1});
  }

  void deleteKeepsTheOtherNamesAndTheChart() {
    PlanPage fixture;
    fixture.LoadRealDraws();
    fixture.LoadPlans({kPlan1, kPlan2, kPlan3});
    fixture.ClickPlan(1);
    // The chart label and the grid predictions are captured while plan 2 is selected. They must
    // stay the same after that plan is deleted, so a deletion does not rerun the verification.
    const QString chartPeriod = fixture.LabelText("期号透明标签");
    const QString gridPredictions = fixture.Grid()->model()->index(0, 7).data().toString();
    auto* window = OpenManagerOn(fixture, 1);
    QVERIFY(window);
    QTest::mouseClick(Button(window, "删除按钮"), Qt::LeftButton);

    QTRY_VERIFY(!fixture.page().findChild<stellix::PlanManagerWindow*>());
    // The remaining plans keep their old names, 方案1 and 方案3, instead of being renumbered.
    QCOMPARE(fixture.PlanColumn(0), (std::vector<std::string>{"方案1", "方案3"}));
    QCOMPARE(fixture.database().LoadPlanList(kHongKong), (std::vector<std::string>{kPlan1, kPlan3}));
    QCOMPARE(fixture.LabelText("期号透明标签"), chartPeriod);
    QCOMPARE(fixture.Grid()->model()->index(0, 7).data().toString(), gridPredictions);
    // The next load names them in order again.
    fixture.core().plans.Load(fixture.database().LoadPlanList(kHongKong));
    fixture.page().ReloadPlans();
    QCOMPARE(fixture.PlanColumn(0), (std::vector<std::string>{"方案1", "方案2"}));
  }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn, feeding every _data row
// to the test with the same name.
QTEST_MAIN(PlanManagerWindowTest)
#include "PlanManagerWindow_test.moc"

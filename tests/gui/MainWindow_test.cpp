// The main window against stellix-feedd and a database in a temporary
// folder: the first start, the settings row's rule, a database that cannot
// be opened, a kind switch while a load runs, the correction round trip,
// the right-click row removal and the attribute page.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEngineView>

#include "app/windows/DesktopProgram.h"
#include "app/LoadSequence.h"
#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "app/windows/WelcomeWindow.h"
#include "draws/windows/CorrectionWindow.h"
#include "draws/YearOfPeriod.h"
#include "plans/windows/PlanManagerWindow.h"
#include "gui/GuiTestSupport.h"
#include "search/windows/SearchPage.h"
#include "storage/Database.h"
#include "support/FeeddProcess.h"
#include "ui/Colours.h"
#include "ui/LunarDateBox.h"

using namespace stellix;
using stellix::test::WaitUntil;

namespace {

using stellix::test::Find;

// Reads a cell's display text through the grid's model. An index outside the model's rows or
// columns is invalid in Qt and gives an empty string, not a failure.
QString Cell(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }

// Collects column 0, the period, of every row from top to bottom. The tests use it to compare the
// whole grid with an independent load and to show that one row has gone.
QStringList Periods(QTableView* grid) {
  QStringList periods;
  for (int r = 0; r < grid->model()->rowCount(); ++r) periods << Cell(grid, r, 0);
  return periods;
}

// visualRect gives viewport coordinates, so the point this returns is meant for clicks sent to
// grid->viewport(), not to the grid itself.
QPoint CellCentre(QTableView* grid, int row, int column) {
  return grid->visualRect(grid->model()->index(row, column)).center();
}

}  // namespace

// Every slot gets a fresh temporary folder from init(), so each one opens a new database file. All
// slots share one plain feedd server. Tests that need a slow or failing feed start their own
// server with delay or fail options and pass it through Source.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Started once in initTestCase with no options, and kept for every slot that needs ordinary
  // answers.
  std::unique_ptr<test::FeeddProcess> feedd_;
  // Replaced in init() before each slot. Resetting the unique_ptr deletes the previous folder, and
  // the earlier database file with it.
  std::unique_ptr<QTemporaryDir> folder_;

  // Each call opens the same 6h.ini in the current folder, and the first call creates it. One test
  // opens it once to seed rows before the core exists, and again afterwards to read back what the
  // window stored.
  std::unique_ptr<Database> OpenDatabase() {
    auto opened = Database::Open(folder_->filePath(QStringLiteral("6h.ini")).toStdString());
    return std::move(opened.database);
  }
  // Wraps a server's base address, so a test can point the core at its own slow or failing server
  // instead of feedd_.
  LoadSource Source(const test::FeeddProcess& server) const { return LoadSource{server.Base()}; }

  // Loads a kind by clicking its radio button and waits for the end.
  static bool LoadByClick(MainWindow& window, const char* buttonName) {
    // The spy is made before the click, so a loadFinished emitted during the click itself is still
    // counted.
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    QTest::mouseClick(Find<QRadioButton>(window, buttonName), Qt::LeftButton);
    // Returns false after 60 seconds without an end, and callers wrap the call in QVERIFY.
    return WaitUntil([&] { return finished.count() > 0; }, 60000);
  }

 private slots:
  // One server for the whole run. Its failure to start stops every slot at once, through this
  // QVERIFY.
  void initTestCase() {
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{});
    QVERIFY(feedd_->ok());
  }
  // Runs before each slot, so no slot sees another's database file, settings row, plans or
  // favourites.
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
  }

  // Opening the database creates the missing file. The window then shows its defaults: Hong Kong
  // as the kind label, 20 periods, 70 accuracy, lunar colours on, and no radio button checked.
  // Nothing is loaded yet, so the grid is empty and the search button is disabled.
  void firstStartWithoutDatabaseFile() {
    const QString file = folder_->filePath(QStringLiteral("6h.ini"));
    QVERIFY(!QFile::exists(file));
    ProgramCore core(OpenDatabase(), Source(*feedd_));
    QVERIFY(QFile::exists(file));
    {
      // The window sits in its own block, so it is destroyed before the settings row is read. The
      // destruction is what writes that row back.
      MainWindow window(core);
      QCOMPARE(window.windowTitle(), QStringLiteral("Quintvale之六合Stellix软件"));
      QCOMPARE(Find<QLabel>(window, "彩种透明标签")->text(), QStringLiteral("香港六合彩"));
      QCOMPARE(Find<QLineEdit>(window, "方案期编辑框")->text(), QStringLiteral("20"));
      QCOMPARE(Find<QLineEdit>(window, "找方案准确率")->text(), QStringLiteral("70"));
      QVERIFY(Find<QCheckBox>(window, "按农历选择波色图")->isChecked());
      QVERIFY(!Find<QPushButton>(window, "开始搜索公式按钮")->isEnabled());
      QVERIFY(Find<QLabel>(window, "显示待读入标签")->isHidden());
      for (const char* name : {"香港六合彩单选框", "澳门新六合彩单选框", "澳门六合彩单选框"}) {
        QVERIFY(!Find<QRadioButton>(window, name)->isChecked());
      }
      auto* grid = Find<QTableView>(window, "开奖高级表格");
      QCOMPARE(grid->model()->rowCount(), 0);
      QStringList header;
      // Only the first eight header sections are read. The expected list fixes their order:
      // period, six plain numbers, then the special number.
      for (int c = 0; c < 8; ++c) header << grid->model()->headerData(c, Qt::Horizontal).toString();
      QCOMPARE(header, (QStringList{"开奖期号", "平1", "平2", "平3", "平4", "平5", "平6", "特码"}));
      QCOMPARE(grid->columnWidth(0), 60);
      QCOMPARE(grid->columnWidth(3), 40);
      QCOMPARE(grid->columnWidth(7), 52);
      // The year box and the date box both start from today's date, so these checks follow the
      // clock rather than a fixed year.
      QCOMPARE(Find<QLineEdit>(window, "波色图年份编辑框")->text(), QString::number(QDate::currentDate().year()));
      auto* dateBox = Find<ui::LunarDateBox>(window, "农历日期框");
      QCOMPARE(dateBox->date(), QDate::currentDate());
      QCOMPARE(Find<QLabel>(window, "农历标签")->text(), dateBox->LunarCaption());
      // The lunar caption must embed the zodiac name the date box reports, wrapped in the
      // caption's own brackets and followed by 年.
      QVERIFY(dateBox->LunarCaption().contains(QStringLiteral("（") + dateBox->ZodiacName() + QStringLiteral(")年")));
      // Every label of the latest-draw display exists and starts empty, since no draw has been
      // loaded.
      for (const char* name : {"开奖号透明标签", "期号透明标签", "特码号透明标签", "两头透明标签", "肖1透明标签",
                               "肖2透明标签", "肖3透明标签", "波1透明标签", "波2透明标签"}) {
        QVERIFY2(Find<QLabel>(window, name) != nullptr, name);
        QVERIFY2(Find<QLabel>(window, name)->text().isEmpty(), name);
      }
    }
    // Shut-down wrote the settings row back in its five-field form.
    const SettingsRow row = core.database()->ReadSettingsRow();
    QCOMPARE(QString::fromStdString(row.lotteryKind), QStringLiteral("香港六合彩"));
    // The row is split on the full-width bar. Fields from the third on are the lunar flag, the
    // period count and the accuracy. The first two are colours, and they are not checked here.
    const QStringList fields = QString::fromStdString(row.packed).split(QStringLiteral("｜"));
    QCOMPARE(fields.size(), 5);
    QCOMPARE(fields.mid(2), (QStringList{"真", "20", "70"}));
  }

  // Each row gives a packed settings text and what the window should show from it. With four
  // fields nothing is restored, so the defaults 真, 20 and 70 stay. "255｜65280｜假｜30｜80" gives text
  // 255, background 65280, lunar off, 30 and 80. Fields past the fifth are ignored. A text colour
  // "abc" is read as 0.
  void settingsRowRule_data() {
    QTest::addColumn<QString>("packed");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<uint>("text");
    QTest::addColumn<uint>("background");
    QTest::addColumn<bool>("lunar");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("accuracy");
    QTest::newRow("four fields restore nothing") << "255｜65280｜假｜30" << false << 0u << 0u << true << "20"
                                                 << "70";
    QTest::newRow("five fields") << "255｜65280｜假｜30｜80" << true << 255u << 65280u << false << "30"
                                 << "80";
    QTest::newRow("extra fields ignored") << "16711680｜0｜真｜12｜55｜x｜y" << true << 16711680u << 0u << true << "12"
                                          << "55";
    QTest::newRow("not a number is black") << "abc｜7｜真｜5｜6" << true << 0u << 7u << true << "5"
                                           << "6";
  }
  // The row is written before the window exists, so the constructor reads it. The kind label
  // proves the stored kind 澳门六合彩 was taken up.
  void settingsRowRule() {
    QFETCH(QString, packed);
    ProgramCore core(OpenDatabase(), Source(*feedd_));
    QVERIFY(core.database()->WriteSettingsRow({"澳门六合彩", packed.toStdString()}));
    MainWindow window(core);
    QCOMPARE(Find<QLabel>(window, "彩种透明标签")->text(), QStringLiteral("澳门六合彩"));
    QFETCH(bool, restored);
    QFETCH(bool, lunar);
    QFETCH(QString, periods);
    QFETCH(QString, accuracy);
    QCOMPARE(Find<QCheckBox>(window, "按农历选择波色图")->isChecked(), lunar);
    QCOMPARE(Find<QLineEdit>(window, "方案期编辑框")->text(), periods);
    QCOMPARE(Find<QLineEdit>(window, "找方案准确率")->text(), accuracy);
    // The colours live on the search page. They are only compared when the row was restored,
    // because the page's defaults are not fixed by this test.
    auto* search = window.findChild<SearchPage*>();
    if (restored) {
      QFETCH(uint, text);
      QFETCH(uint, background);
      QCOMPARE(search->TextColour(), text);
      QCOMPARE(search->BackgroundColour(), background);
    }
    // The explicit shut-down writes the row, which is read back at once. It always holds exactly
    // five fields, whatever form it had when read.
    window.ShutDown();
    const SettingsRow row = core.database()->ReadSettingsRow();
    QCOMPARE(QString::fromStdString(row.lotteryKind), QStringLiteral("澳门六合彩"));
    const QStringList written = QString::fromStdString(row.packed).split(QStringLiteral("｜"));
    QCOMPARE(written.size(), 5);
    QCOMPARE(written.mid(2), (QStringList{lunar ? "真" : "假", periods, accuracy}));
    if (restored) {
      QCOMPARE(written[0].toUInt(), search->TextColour());
      QCOMPARE(written[1].toUInt(), search->BackgroundColour());
    }
  }

  // Fills the file with 4096 bytes of 'x' so the database cannot be opened. The whole desktop
  // program is then run, not a bare window.
  void databaseThatCannotBeOpened() {
    const QString file = folder_->filePath(QStringLiteral("6h.ini"));
    {
      QFile garbage(file);
      QVERIFY(garbage.open(QIODevice::WriteOnly));
      garbage.write(QByteArray(4096, 'x'));
    }
    QString title, text;
    // Registered before the run, so the modal message is answered and its title and text are
    // captured. Without it, the run would wait on the box.
    test::AnswerNextMessage(&title, &text);
    DesktopOptions options;
    options.server = QString::fromStdString(feedd_->Base());
    options.databaseFile = file.toStdString();
    // Even on this failure the program returns 0. It leaves no MainWindow among the top-level
    // widgets.
    QCOMPARE(RunDesktopProgram(options), 0);
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(text, QStringLiteral("数据库打开失败，程序运行将会不正常，请检查你的电脑使用环境是否存在问题。"));
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(qobject_cast<MainWindow*>(top) == nullptr);
  }

  // Notices are fields joined by the full-width bar. SPONSOR is replaced once the server's address
  // is known. "admitted" lets the user enter and starts a load. An empty notice reaches the main
  // window but loads nothing. An old version with update text makes Welcome() return false.
  void welcomeDecidesTheStart_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("mainWindowUsed");
    QTest::addColumn<bool>("loads");
    const QString bar = QStringLiteral("｜");
    QTest::newRow("admitted") << QStringList{"版本号：20240318", "", "", "欢迎", "SPONSOR"}.join(bar) << true << true;
    QTest::newRow("failed, closed") << QString() << true << false;
    QTest::newRow("blocked, closed") << QStringList{"版本号：1", "请更新", "请更新", "欢迎", "SPONSOR"}.join(bar)
                                     << false << false;
  }
  void welcomeDecidesTheStart() {
    QFETCH(QString, notice);
    const QString noticeFile = folder_->filePath(QStringLiteral("notice.txt"));
    QFile(noticeFile).open(QIODevice::WriteOnly);  // the server's notice; its text follows the port
    // The server only gets the notice file's path. The file is written after start-up, once the
    // sponsor address with its port can be built.
    test::FeeddProcess server({"--notice", noticeFile.toStdString()});
    QVERIFY(server.ok());
    const QString sponsor = QString::fromStdString(server.Base()) + QStringLiteral("/zt/sponsor.html");
    {
      QFile file(noticeFile);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QString(notice).replace(QStringLiteral("SPONSOR"), sponsor).toUtf8());
    }
    ProgramCore core(OpenDatabase(), Source(server));
    MainWindow window(core);
    window.show();
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    QFETCH(bool, loads);
    // The handler is registered before Welcome() runs, because it must act on the welcome window
    // while that call is under way. It waits until the box no longer shows the connecting text,
    // then enters or closes.
    test::WhenModalShown<WelcomeWindow>([loads](WelcomeWindow* welcome) {
      auto* enter = Find<QPushButton>(*welcome, "进入软件");
      auto* box = Find<QPlainTextEdit>(*welcome, "编辑框1");
      // The ready callback runs later. By then the welcome window may already be gone, and the
      // guard turns the callback into a no-op in that case.
      QPointer<WelcomeWindow> guarded(welcome);
      // Wait for the decision, then enter (admitted) or close the window.
      test::WhenReady([box] { return box->toPlainText() != QStringLiteral("程序正在连接服务器，请稍候......"); },
                      [guarded, enter, loads] {
                        if (!guarded) return;
                        if (loads) {
                          QTest::mouseClick(enter, Qt::LeftButton);
                        } else {
                          guarded->close();
                        }
                      });
    });
    QFETCH(bool, mainWindowUsed);
    // Welcome()'s result must match the row. In the blocked case nothing else about the main
    // window is checked.
    QCOMPARE(window.Welcome(), mainWindowUsed);
    if (!mainWindowUsed) return;
    auto* grid = Find<QTableView>(window, "开奖高级表格");
    auto* browser = Find<QWebEngineView>(window, "超文本浏览框1");
    // Entering starts the load without a kind click. It fills the grid, enables the search, and
    // opens the sponsor page in the browser.
    if (loads) {
      QVERIFY(WaitUntil([&] { return finished.count() > 0; }, 60000));
      QVERIFY(grid->model()->rowCount() > 0);
      QVERIFY(Find<QPushButton>(window, "开始搜索公式按钮")->isEnabled());
      QCOMPARE(browser->url().toString(), sponsor);
    } else {
      // No load was started: nothing is queued to arrive.
      core.loads.Wait();
      test::DrainEvents();
      QCOMPARE(finished.count(), 0);
      QCOMPARE(grid->model()->rowCount(), 0);
      QVERIFY(!Find<QPushButton>(window, "开始搜索公式按钮")->isEnabled());
      QVERIFY(browser->url().isEmpty());
      // Choosing a kind then loads it, and the search can be started.
      QVERIFY(LoadByClick(window, "香港六合彩单选框"));
      QVERIFY(grid->model()->rowCount() > 0);
      QVERIFY(Find<QPushButton>(window, "开始搜索公式按钮")->isEnabled());
    }
  }

  // The server holds Hong Kong's feed back for 30 seconds. Macau is asked for first, then Hong
  // Kong. After 200 ms the Hong Kong request is in flight, so the shut-down must cancel it rather
  // than wait out the delay.
  void shutDownStopsARunningLoadBeforeWritingTheSettings() {
    test::FeeddProcess slow({"--delay-ms", "30000", "--delay-path", "/zt/6.asp"});
    QVERIFY(slow.ok());
    ProgramCore core(OpenDatabase(), Source(slow));
    MainWindow window(core);
    window.show();
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    window.LoadKind(QStringLiteral("澳门新六合彩"));
    window.LoadKind(QStringLiteral("香港六合彩"));  // held back by the server
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    window.ShutDown();
    // The duration is only logged. The checks that follow carry the test, and no time limit is
    // asserted.
    qInfo("shut-down with a load running took %lld ms", static_cast<long long>(clock.elapsed()));
    // The load was cancelled (it left no draws and reported no end), then
    // the settings row was written with the kind shown.
    QCOMPARE(core.history.RowCount(), std::size_t{0});
    test::DrainEvents();  // the workers have ended: whatever they reported is delivered now
    QCOMPARE(finished.count(), 0);
    // The stored kind is the last one asked for, Hong Kong, though its draws never arrived.
    QCOMPARE(QString::fromStdString(core.database()->ReadSettingsRow().lotteryKind), QStringLiteral("香港六合彩"));
  }

  // Only Hong Kong's path fails with 500. The status text begins with the kind, 读入失败 and the HTTP
  // status, and the whole text is printed if the check fails.
  void aFailedLoadNamesItsCause() {
    // The Hong Kong feed answers 500: the grid stays empty and the status
    // bar says why, as the core words it.
    test::FeeddProcess failing({"--fail-path", "/zt/6.asp", "--fail-status", "500"});
    QVERIFY(failing.ok());
    ProgramCore core(OpenDatabase(), Source(failing));
    MainWindow window(core);
    window.show();
    QVERIFY(LoadByClick(window, "香港六合彩单选框"));
    QCOMPARE(Find<QTableView>(window, "开奖高级表格")->model()->rowCount(), 0);
    QVERIFY2(window.LoadStatusText().startsWith(QStringLiteral("香港六合彩：读入失败：HTTP 500：")),
             qPrintable(window.LoadStatusText()));
    // The lists show the new kind all the same, ready for changes.
    QVERIFY(WaitUntil([&] { return core.plans.Ready() && core.favourites.Ready(); }));
    QCOMPARE(core.plans.Kind(), std::string("香港六合彩"));
    QCOMPARE(core.favourites.Kind(), std::string("香港六合彩"));
    QVERIFY(Find<QTreeView>(window, "方案列表")->isEnabled());
  }

  // A switch while the new kind's draws are held back by a slow server: the
  // plan and favourite lists follow the new kind at once, and a plan added
  // and a favourite deleted during the load reach the new kind's table only.
  void kindSwitchDuringASlowLoadKeepsEachKindsStoredLists() {
    // Only the 6haomen.asp feed is delayed, so the first kind loads at once and the switched-to
    // kind's draws stay pending for 20 seconds.
    test::FeeddProcess slow({"--delay-ms", "20000", "--delay-path", "/zt/6haomen.asp"});
    QVERIFY(slow.ok());
    const std::string hongKong = "香港六合彩", macau = "澳门六合彩";
    const std::vector<std::string> hongKongPlans = {"|A+B|B+C|C+D|D+E|E+F"};
    {
      // Seeded inside a block, so this handle is closed before the core opens the same file. Hong
      // Kong gets one plan and one favourite, and Macau gets two favourites.
      auto database = OpenDatabase();
      QVERIFY(database->StorePlanList(hongKong, hongKongPlans));
      QVERIFY(database->AddFavourite(hongKong, {"搜索特码", "A+B", "20"}));
      QVERIFY(database->AddFavourite(macau, {"搜索特码", "C+D", "20"}));
      QVERIFY(database->AddFavourite(macau, {"搜索特码", "A+B", "20"}));
    }
    ProgramCore core(OpenDatabase(), Source(slow));
    MainWindow window(core);
    window.show();
    Find<QTabWidget>(window, "选择夹1")->setCurrentIndex(1);  // 公式收藏管理
    Find<QTabWidget>(window, "选择夹2")->setCurrentIndex(0);  // Stellix泄漏图
    auto* plans = Find<QTreeView>(window, "方案列表");
    auto* favourites = Find<QTreeView>(window, "找公式列表框1");
    // Counts each time the plan and favourite lists are shown for a kind. The first count comes
    // from the Hong Kong load.
    QSignalSpy lists(&window, &MainWindow::kindListsShown);
    QVERIFY(LoadByClick(window, "香港六合彩单选框"));
    QVERIFY(WaitUntil([&] { return lists.count() == 1; }));
    QCOMPARE(plans->model()->rowCount(), 1);
    QCOMPARE(favourites->model()->rowCount(), 1);

    // Made after the Hong Kong load, so it counts only the delayed load's end. It stays at 0
    // through every later change.
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    QTest::mouseClick(Find<QRadioButton>(window, "澳门六合彩单选框"), Qt::LeftButton);
    // At once: no Hong Kong item is left to change.
    QCOMPARE(Find<QLabel>(window, "彩种透明标签")->text(), QStringLiteral("澳门六合彩"));
    // The lists are emptied and the plan list disabled before the new kind's lists arrive. No Hong
    // Kong row can be changed while Macau is shown.
    QCOMPARE(plans->model()->rowCount(), 0);
    QCOMPARE(favourites->model()->rowCount(), 0);
    QVERIFY(!plans->isEnabled());
    QVERIFY(!Find<QPushButton>(window, "删除选中公式")->isEnabled());
    // The Macau lists arrive while the draws are still held back.
    QVERIFY(WaitUntil([&] { return lists.count() == 2; }));
    QCOMPARE(finished.count(), 0);
    QVERIFY(plans->isEnabled());
    QCOMPARE(plans->model()->rowCount(), 0);
    QCOMPARE(favourites->model()->rowCount(), 2);

    // A plan added in the plan manager during the load.
    const QPoint empty(20, plans->viewport()->height() - 5);
    QTest::mouseClick(plans->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(plans->viewport(), Qt::LeftButton, {}, empty);
    auto* manager = window.findChild<PlanManagerWindow*>();
    QVERIFY(manager != nullptr);
    // Fills edit boxes 编辑框1 to 编辑框5 with G+1 to G+5. The add button stores them as one plan,
    // "|G+1|G+2|G+3|G+4|G+5", and the manager closes.
    for (int k = 1; k <= 5; ++k) {
      QTest::keyClicks(manager->findChild<QLineEdit*>(QStringLiteral("编辑框%1").arg(k)),
                       QStringLiteral("G+%1").arg(k));
    }
    QTest::mouseClick(manager->findChild<QPushButton*>(QStringLiteral("手动添加按钮")), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return window.findChild<PlanManagerWindow*>() == nullptr; }));
    QCOMPARE(plans->model()->rowCount(), 1);

    // The Macau favourite "A+B" (the bottom row: the newest is on top) deleted.
    QCOMPARE(favourites->model()->index(0, 0).data().toString(), QStringLiteral("A+B"));
    // Checks the first row's box through the model. The delete button then removes only checked
    // favourites.
    QVERIFY(favourites->model()->setData(favourites->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QTest::mouseClick(Find<QPushButton>(window, "删除选中公式"), Qt::LeftButton);
    QCOMPARE(favourites->model()->rowCount(), 1);
    QCOMPARE(finished.count(), 0);  // all of it while the load ran

    // A separate handle reads the file. Hong Kong's plan and favourite are unchanged, while Macau
    // gained the new plan and lost A+B.
    auto stored = OpenDatabase();
    QCOMPARE(stored->LoadPlanList(hongKong), hongKongPlans);
    QCOMPARE(stored->LoadPlanList(macau), std::vector<std::string>{"|G+1|G+2|G+3|G+4|G+5"});
    QCOMPARE(stored->ListFavourites(hongKong), (std::vector<FavouriteFormula>{{"搜索特码", "A+B", "20"}}));
    QCOMPARE(stored->ListFavourites(macau), (std::vector<FavouriteFormula>{{"搜索特码", "C+D", "20"}}));
    window.ShutDown(MainWindow::SaveSettings::No);
  }

  // Hong Kong's feed is held back for 4 seconds, and clicking its button hides the grid behind the
  // pending label. The Macau click then cancels that load. Exactly one loadFinished arrives, even
  // after all queued events are delivered.
  void kindSwitchWhileLoadRuns() {
    // The Hong Kong feed is held back; the switch to Macau cancels that load.
    test::FeeddProcess slow({"--delay-ms", "4000", "--delay-path", "/zt/6.asp"});
    QVERIFY(slow.ok());
    ProgramCore core(OpenDatabase(), Source(slow));
    MainWindow window(core);
    window.show();
    auto* grid = Find<QTableView>(window, "开奖高级表格");
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    QTest::mouseClick(Find<QRadioButton>(window, "香港六合彩单选框"), Qt::LeftButton);
    QVERIFY(grid->isHidden());
    QVERIFY(Find<QLabel>(window, "显示待读入标签")->isVisible());
    QTest::qWait(200);
    QTest::mouseClick(Find<QRadioButton>(window, "澳门六合彩单选框"), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return finished.count() > 0; }, 60000));
    core.loads.Wait();
    test::DrainEvents();  // a late report of the cancelled load would arrive now
    QCOMPARE(finished.count(), 1);
    QVERIFY(grid->isVisible());
    QVERIFY(Find<QLabel>(window, "显示待读入标签")->isHidden());
    QCOMPARE(Find<QLabel>(window, "彩种透明标签")->text(), QStringLiteral("澳门六合彩"));
    QVERIFY(Find<QPushButton>(window, "开始搜索公式按钮")->isEnabled());

    // The grid holds the Macau draws only: the same as a load of Macau alone.
    DrawHistory alone;
    // An independent load of Macau into a fresh history gives the expected periods. The grid must
    // list exactly these, and there are at most 120 of them.
    const LoadResult expected = LoadLotteryKind(alone, nullptr, Source(slow), "澳门六合彩");
    QStringList expectedPeriods;
    for (const DrawRecord& record : *alone.Snapshot()) expectedPeriods << QString::fromStdString(record.period);
    QVERIFY(!expectedPeriods.isEmpty());
    QVERIFY(expectedPeriods.size() <= 120);
    QCOMPARE(Periods(grid), expectedPeriods);
    // The status names the row count and the top row's period as the newest, for example
    // "澳门六合彩：120 期，最新 P 期" with P the first period.
    QVERIFY(window.LoadStatusText().startsWith(
        QStringLiteral("澳门六合彩：%1 期，最新 %2 期").arg(expectedPeriods.size()).arg(expectedPeriods.first())));
  }

  // Loads Hong Kong and reads the top row. The special number cell carries more than the number,
  // so only its first two characters are taken.
  void correctionRoundTripAndRightClickRemoval() {
    ProgramCore core(OpenDatabase(), Source(*feedd_));
    MainWindow window(core);
    window.show();
    QVERIFY(LoadByClick(window, "香港六合彩单选框"));
    auto* grid = Find<QTableView>(window, "开奖高级表格");
    QVERIFY(grid->model()->rowCount() > 10);
    QVERIFY(window.LoadStatusText().startsWith(QStringLiteral("香港六合彩：%1 期").arg(grid->model()->rowCount())));
    const QString period = Cell(grid, 0, 0);
    // The table page followed the load to the year of the last row appended.
    auto* yearBox = Find<QLineEdit>(window, "波色图年份编辑框");
    const QString oldest = Cell(grid, grid->model()->rowCount() - 1, 0);
    // The year box follows the oldest row, the last in the grid, through YearOfPeriod.
    QCOMPARE(yearBox->text(), QString::fromStdString(YearOfPeriod(oldest.toStdString())));
    QStringList numbers;
    for (int c = 1; c <= 6; ++c) numbers << Cell(grid, 0, c);
    numbers << Cell(grid, 0, 7).left(2);

    QString shownPeriod, shownNumbers, message;
    int listedAfterSave = -1;
    // Runs when the correction window opens. It records the shown period and numbers, types seven
    // new numbers, and saves, answering the message box. It then counts the window's list and
    // closes the window.
    test::WhenModalShown<CorrectionWindow>([&](CorrectionWindow* correction) {
      shownPeriod = Find<QLabel>(*correction, "当前期号")->text();
      auto* edit = Find<QLineEdit>(*correction, "编辑框1");
      shownNumbers = edit->text();
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("1,2,3,4,5,6,7"));
      test::AnswerNextMessage(nullptr, &message);
      QTest::mouseClick(Find<QPushButton>(*correction, "确定修改按钮"), Qt::LeftButton);
      listedAfterSave = Find<QTreeWidget>(*correction, "找公式列表框1")->topLevelItemCount();
      correction->close();
    });
    // A click, then a double click, on a number cell of the top row opens that row's correction
    // window.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 2));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 2));
    // Waits until the save message was captured and the correction window has closed.
    QVERIFY(WaitUntil([&] { return !message.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    QCOMPARE(shownPeriod, period);
    QCOMPARE(shownNumbers, numbers.join(','));
    QCOMPARE(message, QStringLiteral("修改完成"));
    QCOMPARE(listedAfterSave, 1);
    // Closing laid the stored correction over the row, padded and decorated.
    QCOMPARE(Cell(grid, 0, 0), period);
    // The stored "1,2,3,4,5,6,7" is shown zero-padded, as 01 to 06, and the special cell starts
    // with "07 ".
    for (int c = 1; c <= 6; ++c) QCOMPARE(Cell(grid, 0, c), QStringLiteral("0%1").arg(c));
    QVERIFY(Cell(grid, 0, 7).startsWith(QStringLiteral("07 ")));
    // ... and to the year of the correction applied last.
    QCOMPARE(yearBox->text(), QString::fromStdString(YearOfPeriod(period.toStdString())));
    QCOMPARE(grid->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), ui::ToQColor(255));       // 01 red
    QCOMPARE(grid->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), ui::ToQColor(0xFF0000));  // 03 blue
    QCOMPARE(grid->model()->index(0, 5).data(Qt::BackgroundRole).value<QColor>(), ui::ToQColor(32768));     // 05 green
    const auto stored = core.database()->ListCorrections("香港六合彩");
    QCOMPARE(stored.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(stored[0].numbers), QStringLiteral("1,2,3,4,5,6,7"));

    // A right-button release removes the row under it from the display only.
    const int rows = grid->model()->rowCount();
    const QString removed = Cell(grid, 1, 0);
    const QString kept = Cell(grid, 2, 0);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, CellCentre(grid, 1, 1));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, CellCentre(grid, 1, 1));
    QCOMPARE(grid->model()->rowCount(), rows - 1);
    QCOMPARE(Cell(grid, 1, 0), kept);
    QVERIFY(!Periods(grid).contains(removed));
    // The next load brings it back.
    QVERIFY(LoadByClick(window, "香港六合彩单选框"));
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(Cell(grid, 1, 0), removed);
  }

  // On the attribute page, with lunar colours switched off and 2024 typed as the year.
  void attributePageAt2024() {
    ProgramCore core(OpenDatabase(), Source(*feedd_));
    MainWindow window(core);
    window.show();
    auto* tabs = Find<QTabWidget>(window, "选择夹1");
    tabs->setCurrentIndex(2);
    auto* lunar = Find<QCheckBox>(window, "按农历选择波色图");
    QTest::mouseClick(lunar, Qt::LeftButton);
    QVERIFY(!lunar->isChecked());
    auto* year = Find<QLineEdit>(window, "波色图年份编辑框");
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("2024"));
    QCOMPARE(year->text(), QStringLiteral("2024"));

    auto* grid = Find<QTableView>(window, "高级表格1");
    QAbstractItemModel* model = grid->model();
    // The grid is 8 rows by 13 columns. Row 0 and column 0 are hidden, and the title in row 1
    // spans the other 12 columns.
    QCOMPARE(model->rowCount(), 8);
    QCOMPARE(model->columnCount(), 13);
    QVERIFY(grid->isRowHidden(0));
    QVERIFY(grid->isColumnHidden(0));
    QCOMPARE(grid->columnSpan(1, 1), 12);
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("2024（龙）年生肖波色表"));
    QCOMPARE(Find<QGroupBox>(window, "分组框1")->title(), QStringLiteral("2024（龙）年生肖波色表"));
    QCOMPARE(model->index(2, 5).data().toString(), QStringLiteral("龙"));
    // Column 5 holds the dragon. Its name is in row 2, and its five numbers are in rows 3 to 7,
    // each with its own background.
    const QStringList dragon = {"1", "13", "25", "37", "49"};
    const unsigned colours[] = {255, 255, 0xFF0000, 0xFF0000, 65280};
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(model->index(3 + i, 5).data().toString(), dragon[i]);
      QCOMPARE(model->index(3 + i, 5).data(Qt::BackgroundRole).value<QColor>(), ui::ToQColor(colours[i]));
    }
    QCOMPARE(model->index(3, 5).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(model->index(3, 5).data(Qt::FontRole).value<QFont>().pixelSize(), 24);
    // The labels list numbers zero-padded and comma-separated, unlike the grid cells.
    QVERIFY(Find<QLabel>(window, "标05")->text().startsWith(QStringLiteral("龙：01,13,25,37,49,")));
    QVERIFY(Find<QLabel>(window, "火标签")->text().contains(QStringLiteral("01,")));

    // Another page and back: the table returns to the current year.
    tabs->setCurrentIndex(0);
    QCOMPARE(year->text(), QStringLiteral("2024"));
    tabs->setCurrentIndex(2);
    QCOMPARE(year->text(), QString::number(QDate::currentDate().year()));
  }
};

STELLIX_GUI_TEST_MAIN(MainWindowTest)
#include "MainWindow_test.moc"

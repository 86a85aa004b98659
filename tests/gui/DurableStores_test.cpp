// Every kind of store the user confirms survives a kill -9 right after it:
// the test starts itself again as a program that builds the main window on
// a database in a temporary folder, makes one store through the window that
// makes it (the plan manager, the favourite link, the correction window,
// the shut-down's settings row), says so on its output once the window has
// confirmed it, and waits. The test kills it at once and opens the database
// as the next start does: the file passes the start-up check and holds the
// stored data.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

#include <cstdio>
#include <string>

#include "app/ProgramCore.h"
#include "app/windows/MainWindow.h"
#include "draws/windows/CorrectionWindow.h"
#include "gui/GuiTestSupport.h"
#include "plans/windows/PlanManagerWindow.h"
#include "storage/Database.h"

using namespace stellix;

namespace {

constexpr const char* kStoreFlag = "--store-then-wait";
constexpr const char* kStoredLine = "stored";
const std::string kKind = "香港六合彩";

using test::Find;

void Retype(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

// The store the window confirms: true when it said it was done.
bool StoreThroughTheWindow(MainWindow& window, ProgramCore& core, const QString& store) {
  if (store == "plan") {
    PlanManagerWindow manager(core.plans, core.database(), -1, &window);
    manager.show();
    const char* boxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5"};
    const char* formulas[] = {"A+B", "C*2", "D-E", "F+G", "A*B"};
    for (int k = 0; k < 5; ++k) Retype(Find<QLineEdit>(manager, boxes[k]), formulas[k]);
    bool added = false;
    QObject::connect(&manager, &PlanManagerWindow::planAdded, [&added] { added = true; });
    QTest::mouseClick(Find<QPushButton>(manager, "手动添加按钮"), Qt::LeftButton);
    return added;
  }
  if (store == "favourite") {
    Retype(Find<QLineEdit>(window, "公式编辑框"), QStringLiteral("A+B*3"));
    const test::ShownMessage shown =
        test::AnswerMessageBox([&] { QTest::mouseClick(Find<QPushButton>(window, "超级链接框2"), Qt::LeftButton); });
    return shown.text == QStringLiteral("公式已收藏");
  }
  if (store == "correction") {
    CorrectionWindow correction(core.database(), QString::fromStdString(kKind), QStringLiteral("2024001"),
                                QStringLiteral("01,02,03,04,05,06,07"), &window);
    correction.show();
    Retype(Find<QLineEdit>(correction, "编辑框1"), QStringLiteral("1,2,3,4,5,6,7"));
    const test::ShownMessage shown = test::AnswerMessageBox([&] {
      QTest::mouseClick(Find<QPushButton>(correction, "确定修改按钮"), Qt::LeftButton);
    });
    return shown.text == QStringLiteral("修改完成");
  }
  if (store == "settings") {
    Retype(Find<QLineEdit>(window, "方案期编辑框"), QStringLiteral("33"));
    Retype(Find<QLineEdit>(window, "找方案准确率"), QStringLiteral("66"));
    window.ShutDown();
    return true;
  }
  return false;
}

// The program the test kills: run in the database's folder.
int StoreThenWait(const QString& store) {
  Database::OpenResult opened = Database::Open(Database::kFileName);
  if (!opened) {
    std::fprintf(stderr, "cannot open: %s\n", opened.error.c_str());
    return 3;
  }
  ProgramCore core(std::move(opened.database), LoadSource{});
  // The kind's lists as a switch to it reads them.
  core.BeginKind(kKind);
  core.TakeKindRecords(ReadKindRecords(core.database(), kKind));
  MainWindow window(core);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window) || !StoreThroughTheWindow(window, core, store)) return 4;
  std::printf("%s\n", kStoredLine);
  std::fflush(stdout);
  // Waits for the kill, also after the shut-down closed the window.
  QApplication::setQuitOnLastWindowClosed(false);
  return QApplication::exec();
}

}  // namespace

class DurableStoresTest : public QObject {
  Q_OBJECT

 private slots:
  void everyConfirmedStoreSurvivesAKill_data() {
    QTest::addColumn<QString>("store");
    for (const char* store : {"plan", "favourite", "correction", "settings"}) QTest::newRow(store) << store;
  }
  void everyConfirmedStoreSurvivesAKill() {
    QFETCH(QString, store);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {kStoreFlag, store, "-platform", "offscreen"});
    QVERIFY(program.waitForStarted());
    QVERIFY(test::WaitUntil([&] { return program.canReadLine() || program.state() != QProcess::Running; }, 60000));
    QCOMPARE(program.readLine().trimmed(), QByteArray(kStoredLine));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    // The next start.
    Database::OpenResult opened = Database::Open((folder.path() + "/6h.ini").toStdString());
    QVERIFY2(opened, opened.error.c_str());
    Database& database = *opened.database;
    if (store == "plan") {
      QCOMPARE(database.LoadPlanList(kKind), std::vector<std::string>{"|A+B|C*2|D-E|F+G|A*B"});
    } else if (store == "favourite") {
      const std::vector<FavouriteFormula> favourites = database.ListFavourites(kKind);
      QCOMPARE(favourites.size(), std::size_t{1});
      QCOMPARE(favourites[0].formula, std::string("A+B*3"));
    } else if (store == "correction") {
      QCOMPARE(database.ListCorrections(kKind), (std::vector<DrawCorrection>{{"2024001", "1,2,3,4,5,6,7"}}));
    } else {
      const std::optional<DisplaySettings> display = database.ReadSettingsRow().Restore();
      QVERIFY(display.has_value());
      QCOMPARE(display->planPeriods, std::string("33"));
      QCOMPARE(display->planAccuracy, std::string("66"));
    }
  }
};

int main(int argc, char** argv) {
  stellix::ui::SponsorPanel::PrepareWebEngine();
  QApplication app(argc, argv);
  stellix::ui::InstallProgramFonts();
  if (argc >= 3 && std::string(argv[1]) == kStoreFlag) return StoreThenWait(QString::fromUtf8(argv[2]));
  DurableStoresTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DurableStores_test.moc"

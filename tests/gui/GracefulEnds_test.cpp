// Ends that keep what the player did: a setting changed in the window is
// written within a second, a database locked by another program is said in
// the status bar without freezing the window, and SIGTERM, SIGINT and SIGHUP
// end the program the normal way (settings written, its data server ended).
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProgramCore.h"
#include "app/windows/DesktopProgram.h"
#include "app/windows/MainWindow.h"
#include "app/windows/WelcomeWindow.h"
#include "gui/GuiTestSupport.h"
#include "storage/Database.h"
#include "support/WholeFile.h"
#include "support/FeeddProcess.h"
#include "support/ProcessEnded.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

namespace {

// 按农历选择波色图 as the stored settings row says it ("真"/"假").
QString StoredLunarField(const std::filesystem::path& file) {
  auto opened = Database::Open(file);
  if (!opened) return QStringLiteral("(cannot open)");
  const QStringList fields =
      QString::fromStdString(opened.database->ReadSettingsRow().packed).split(QStringLiteral("｜"));
  return fields.size() == 5 ? fields[2] : QStringLiteral("(no five fields)");
}

// The stellix-feedd child of `parent`, or -1.
pid_t ServerChildOf(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos || line.find("(stellix-feedd)") == std::string::npos) continue;
    if (std::atoi(line.c_str() + line.find(' ', close + 3) + 1) == parent) return std::atoi(line.c_str());
  }
  return -1;
}

}  // namespace

class GracefulEndsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::FeeddProcess> feedd_;
  std::unique_ptr<QTemporaryDir> folder_;

  std::filesystem::path DatabaseFile() const { return folder_->filePath(QStringLiteral("6h.ini")).toStdString(); }

 private slots:
  void initTestCase() {
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{});
    QVERIFY(feedd_->ok());
  }
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
  }

  void aChangedSettingIsWrittenWithinASecond() {
    ProgramCore core(Database::Open(DatabaseFile()).database, LoadSource{feedd_->Base()});
    MainWindow window(core);
    QVERIFY(StoredLunarField(DatabaseFile()) != QStringLiteral("假"));  // the template's row
    QTest::mouseClick(Find<QCheckBox>(window, "按农历选择波色图"), Qt::LeftButton);
    // Read through a connection of its own, as a killed program leaves it.
    QVERIFY(WaitUntil([&] { return StoredLunarField(DatabaseFile()) == QStringLiteral("假"); }, 1500));
  }

  void aLockedDatabaseIsSaidInTheStatusBarAndTriedAgain() {
    ProgramCore core(Database::Open(DatabaseFile()).database, LoadSource{feedd_->Base()});
    MainWindow window(core);
    // Another program holds the file's write lock.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(DatabaseFile().c_str(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QTest::mouseClick(Find<QCheckBox>(window, "按农历选择波色图"), Qt::LeftButton);
    auto* status = Find<QLabel>(window, "设置状态");
    // Said while the window keeps answering (this wait runs its event loop).
    QVERIFY(WaitUntil([&] { return !status->text().isEmpty(); }, 5000));
    QCOMPARE(status->text(), QStringLiteral("设置没有保存：数据库正被其他程序锁定"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The next try writes the row and clears the message.
    QVERIFY(WaitUntil([&] { return status->text().isEmpty(); }, 10000));
    QCOMPARE(StoredLunarField(DatabaseFile()), QStringLiteral("假"));
  }

  void aSignalEndsTheProgramTheNormalWay_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void aSignalEndsTheProgramTheNormalWay() {
    // Without a handler the signal would end this test program itself.
    QFETCH(int, signal);
    DesktopOptions options;
    options.server = QString::fromStdString(feedd_->Base());
    options.databaseFile = DatabaseFile();
    options.dataFolder = folder_->path().toStdString();
    bool changed = false;
    test::WhenModalShown<WelcomeWindow>([signal, &changed](WelcomeWindow* welcome) {
      auto* window = qobject_cast<MainWindow*>(welcome->parentWidget());
      auto* enter = Find<QPushButton>(*welcome, "进入软件");
      test::WhenReady([enter] { return enter->isEnabled(); },
                      [enter, window, signal, &changed] {
                        QTest::mouseClick(enter, Qt::LeftButton);
                        QTimer::singleShot(0, window, [window, signal, &changed] {
                          // The change and the signal in one go: the end writes it.
                          QTest::mouseClick(Find<QCheckBox>(*window, "按农历选择波色图"), Qt::LeftButton);
                          changed = true;
                          raise(signal);
                        });
                      });
    });
    QCOMPARE(RunDesktopProgram(options), 0);
    QVERIFY(changed);
    QCOMPARE(StoredLunarField(DatabaseFile()), QStringLiteral("假"));
  }

  void theRealProgramEndsOnASignalWithItsServer_data() { aSignalEndsTheProgramTheNormalWay_data(); }
  void theRealProgramEndsOnASignalWithItsServer() {
    QFETCH(int, signal);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder_->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("STELLIX_SERVER"));
    // The program finds stellix-feedd beside itself, else on PATH.
    environment.insert(QStringLiteral("PATH"),
                       QString::fromStdString(std::filesystem::path(STELLIX_FEEDD_PATH).parent_path().string()) + ":" +
                           environment.value(QStringLiteral("PATH")));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(STELLIX_DESKTOP_PATH),
                  {QStringLiteral("--data-dir-default"), QStringLiteral("--no-follow")});
    QVERIFY(program.waitForStarted());
    const pid_t pid = static_cast<pid_t>(program.processId());
    const std::filesystem::path log = folder_->filePath(QStringLiteral("stellix/stellix-feedd.log")).toStdString();
    // The welcome window has asked its server for the notice: the window
    // and its end handling stand.
    QVERIFY(WaitUntil([&] { return test::ReadWholeFile(log).find("GET /") != std::string::npos; }, 60000));
    const pid_t server = ServerChildOf(pid);
    QVERIFY(server > 0);
    kill(pid, signal);
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(WaitUntil([&] { return test::ProcessEnded(server); }, 5000));
  }
};

STELLIX_GUI_TEST_MAIN(GracefulEndsTest)
#include "GracefulEnds_test.moc"

// One program per data folder: a second start on a folder in use says so and
// ends without touching it, a lock left by a crashed program does not keep
// the folder locked, and the command line tool reads the folder's database
// beside a running program.
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "app/DesktopArguments.h"
#include "app/windows/DataFolderLock.h"
#include "app/windows/DesktopStart.h"
#include "app/windows/WelcomeWindow.h"
#include "gui/GuiTestSupport.h"
#include "support/CliRun.h"
#include "support/FeeddProcess.h"

using namespace stellix;
using stellix::test::WaitUntil;

class DataFolderLockTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::FeeddProcess> feedd_;

  DesktopArguments ArgumentsFor(const QTemporaryDir& folder) const {
    DesktopArguments arguments;
    arguments.dataDir = folder.path().toStdString();
    arguments.server = feedd_->Base();
    return arguments;
  }

 private slots:
  void initTestCase() {
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{});
    QVERIFY(feedd_->ok());
  }

  void aSecondStartOnAFolderInUseSaysSoAndTouchesNothing() {
    QTemporaryDir folder;
    const std::filesystem::path database = folder.filePath(QStringLiteral("6h.ini")).toStdString();
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(STELLIX_DESKTOP_PATH),
                {QStringLiteral("--data-dir"), folder.path(), QStringLiteral("--server"),
                 QString::fromStdString(feedd_->Base())});
    QVERIFY(first.waitForStarted());
    // The first program stands at its welcome window with its database made.
    QVERIFY(WaitUntil([&] { return std::filesystem::exists(database); }, 30000));
    QTest::qWait(500);
    const auto written = std::filesystem::last_write_time(database);
    const auto size = std::filesystem::file_size(database);

    QString title, text;
    test::AnswerNextMessage(&title, &text);
    QCOMPARE(StartDesktopProgram(ArgumentsFor(folder)), 0);
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(text, QStringLiteral("Stellix 已经在使用这个数据文件夹：") + folder.path());
    QCOMPARE(std::filesystem::last_write_time(database), written);
    QCOMPARE(std::filesystem::file_size(database), size);

    // The command line tool reads the same database meanwhile.
    const test::CliResult cli =
        test::RunCli({"load", "--lottery", "hk", "--server", feedd_->Base(), "--db", database.string()});
    QVERIFY2(cli.status == 0, cli.err.c_str());
    QVERIFY(!cli.out.empty());

    // A crash leaves the lock file behind; the next start takes it over.
    kill(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(std::filesystem::exists(folder.filePath(QString::fromLatin1(kDataFolderLockName)).toStdString()));
    bool welcomed = false;
    test::WhenModalShown<WelcomeWindow>([&welcomed](WelcomeWindow* welcome) {
      welcomed = true;
      // 退出, not a close: a close after the server has answered enters the
      // program, whose main window would then wait for a player.
      QTest::mouseClick(welcome->findChild<QPushButton*>(QStringLiteral("退出")), Qt::LeftButton);
    });
    QCOMPARE(StartDesktopProgram(ArgumentsFor(folder)), 0);
    QVERIFY(welcomed);
  }
};

STELLIX_GUI_TEST_MAIN(DataFolderLockTest)
#include "DataFolderLock_test.moc"

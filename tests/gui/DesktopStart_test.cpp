// From the command line to the welcome window: the data folder options, the
// program's own data server (started, named when it fails, gone with the
// program even when the program is killed) and the program's icon.
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <signal.h>

#include <filesystem>
#include <fstream>

#include "app/windows/AboutPage.h"
#include "app/DesktopArguments.h"
#include "app/windows/DesktopStart.h"
#include "app/ProgramCore.h"
#include "app/windows/WelcomeWindow.h"
#include "domain/ProgramVersion.h"
#include "gui/GuiTestSupport.h"
#include "storage/Database.h"
#include "support/ProcessEnded.h"
#include "support/TempFolder.h"
#include "ui/QuietStart.h"
#include "ui/WindowIcon.h"

using namespace stellix;
using stellix::test::WaitUntil;

namespace {

// The welcome window's notice text once it has settled on a decision
// (进入软件 enabled, or 重新登陆 for a failure); then leaves by 退出.
void ReadNoticeAndQuit(QString* notice, QIcon* icon) {
  auto* reading = new QString;
  // The handler is set up before the program is started, because StartDesktopProgram does not
  // return until the welcome window it inspects has been left by 退出.
  test::WhenModalShown<WelcomeWindow>([notice, icon, reading](WelcomeWindow* welcome) {
    delete reading;
    *icon = welcome->windowIcon();
    auto* enter = welcome->findChild<QPushButton*>(QStringLiteral("进入软件"));
    auto* text = welcome->findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"));
    // The notice is read only once 进入软件 is enabled and the text box holds something, so a notice
    // still being written is not captured.
    test::WhenReady([enter, text] { return enter->isEnabled() && !text->toPlainText().isEmpty(); },
                    [welcome, text, notice] {
                      *notice = text->toPlainText();
                      // Leaving by 退出 ends the welcome window, which lets StartDesktopProgram
                      // return with the notice already stored.
                      welcome->findChild<QPushButton*>(QStringLiteral("退出"))->click();
                    });
  });
}

// The child processes of `parent` whose name is `name`.
std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& name) {
  std::vector<pid_t> children;
  // Each /proc/<pid>/stat line has the form "pid (comm) state ppid ...", for example "1234
  // (stellix-feedd) S 1200 ...".
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries that are not processes, or processes that ended during the scan, give no line and
    // are skipped.
    if (!std::getline(stat, line)) continue;
    // The first '(' and the last ')' are used because the command name itself may contain spaces
    // or parentheses.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    // Requires at least ") S " after the name, so that the ppid lookup below stays inside the
    // line.
    if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
    const std::string comm = line.substr(open + 1, close - open - 1);
    // close+1 is a space, close+2 the state letter and close+3 a space; the space found there plus
    // one is where ppid starts. In the example above, ppid reads as 1200.
    const pid_t ppid = std::atoi(line.c_str() + line.find(' ', close + 3) + 1);
    // The kernel shortens the command name to 15 characters; "stellix-feedd" has 13, so an exact
    // comparison works. atoi on the whole line reads the leading pid.
    if (comm == name && ppid == parent) children.push_back(std::atoi(line.c_str()));
  }
  return children;
}

void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // overwrite_existing replaces a file already at the target instead of making copy_file throw.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

class DesktopStartTest : public QObject {
  Q_OBJECT

  // Runs the program as the menu does (--data-dir-default, no server named)
  // with XDG_DATA_HOME in `temp`, and returns the welcome window's text.
  static QString NoticeFromDefaultFolderOf(const test::TempFolder& temp, QIcon* icon) {
    // The program looks up its default data folder under XDG_DATA_HOME, so the tests' files placed
    // in temp/stellix are the ones it finds and the database it makes lands there.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(temp.path().string()));
    DesktopArguments arguments;
    arguments.useDefaultDataDir = true;
    arguments.follow = false;  // a test never reads the public draw sources
    QString notice;
    ReadNoticeAndQuit(&notice, icon);
    // A nonzero exit gives back a marker text instead of the notice, so the caller's contains or
    // startsWith checks fail and print that marker.
    if (StartDesktopProgram(arguments) != 0) return QStringLiteral("(the program did not end with 0)");
    return notice;
  }

 private slots:
  void initTestCase() {
    // The icon is installed before any window exists, so the welcome window's icon can be checked
    // later for its six sizes.
    ui::InstallWindowIcon();
    // The program finds stellix-feedd beside itself, else on PATH.
    const std::string feedd = std::filesystem::path(STELLIX_FEEDD_PATH).parent_path().string();
    // Prepending the folder of STELLIX_FEEDD_PATH makes that stellix-feedd the first one found on
    // PATH.
    qputenv("PATH", QByteArray::fromStdString(feedd + ":" + qgetenv("PATH").toStdString()));
    // The environment then names no server, matching the menu-style start described above.
    qunsetenv("STELLIX_SERVER");
  }

  void aFolderThatCannotBeMadeGivesTheOpenFailureNamingIt() {
    test::TempFolder temp;
    // A plain file stands where a folder is needed, so the path a-file/stellix cannot be created.
    std::ofstream(temp.path() / "a-file") << "x";
    DesktopArguments arguments;
    arguments.dataDir = (temp.path() / "a-file" / "stellix").string();
    QString title, text;
    test::AnswerNextMessage(&title, &text);
    // The open failure is reported through a message box, and the program still ends with 0.
    QCOMPARE(StartDesktopProgram(arguments), 0);
    QCOMPARE(title, QStringLiteral("信息："));
    QVERIFY2(text.startsWith(QString::fromUtf8(Database::kOpenFailedMessage.data())), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(arguments.dataDir)), qPrintable(text));
  }

  void theDefaultFolderIsMadeAndServedByTheProgramsOwnServer() {
    test::TempFolder temp;
    const auto folder = temp.path() / "stellix";
    std::filesystem::create_directories(folder);
    CopyFile(STELLIX_REPO_TEST_DATA_DIR "/hk-draws-sample.csv", folder / "hk-draws.csv");
    QIcon icon;
    const QString notice = NoticeFromDefaultFolderOf(temp, &icon);
    // 6h.ini is the database file, so its presence shows the default folder was set up.
    QVERIFY(std::filesystem::exists(folder / "6h.ini"));
    // The server read the folder's file and made up the other kinds.
    QVERIFY2(notice.contains(QStringLiteral("香港六合彩：开奖数据来自文件，共468期")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("澳门六合彩：示例数据")), qPrintable(notice));
    // Every window shows the program's icon.
    QCOMPARE(icon.availableSizes().size(), 6);
    QVERIFY(!icon.pixmap(QSize(32, 32)).isNull());
  }

  void aServerThatDoesNotStartIsNamedInTheWelcomeWindow() {
    test::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "stellix");
    std::ofstream(temp.path() / "stellix" / "macau-draws.csv") << "2025001,2025-01-01,1,2,3\n";
    QIcon icon;
    const QString notice = NoticeFromDefaultFolderOf(temp, &icon);
    QVERIFY2(notice.startsWith(QStringLiteral("数据服务器 ")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("stellix-feedd 没有启动")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("第 1 行：应有 9 个字段")), qPrintable(notice));
  }

  void theAboutPageShowsTheVersion() {
    AboutPage page(nullptr);
    auto* release = page.findChild<QLabel*>(QStringLiteral("程序版本标签"));
    QVERIFY(release != nullptr);
    QCOMPARE(release->text(), QStringLiteral("Stellix ") + QString::fromUtf8(kProgramVersion.data()));
  }

  void theCommandLineAnswersWithoutAWindow() {
    struct Case {
      QStringList arguments;
      int status;
      QString out, err;  // the start of each
    };
    const Case cases[] = {
        {{QStringLiteral("--version")},
         0,
         QStringLiteral("stellix ") + QString::fromUtf8(kProgramVersion.data()) + "\n",
         {}},
        {{QStringLiteral("--help")},
         0,
         QStringLiteral("usage: stellix [--server URL] [--data-dir DIR | --data-dir-default]"),
         {}},
        {{QStringLiteral("--data-dir")}, 2, {}, QStringLiteral("stellix: --data-dir needs a value\n")},
    };
    for (const Case& c : cases) {
      QProcess program;
      program.start(QStringLiteral(STELLIX_DESKTOP_PATH), c.arguments);
      // Each run of the real program gets up to 10 seconds. None of these arguments should open a
      // window.
      QVERIFY(program.waitForFinished(10000));
      QCOMPARE(program.exitCode(), c.status);
      const QString out = QString::fromUtf8(program.readAllStandardOutput());
      const QString err = QString::fromUtf8(program.readAllStandardError());
      // Standard output is compared by its start, standard error in full. An empty expectation
      // means the stream must stay empty.
      QVERIFY2(c.out.isEmpty() ? out.isEmpty() : out.startsWith(c.out), qPrintable(out));
      QVERIFY2(c.err.isEmpty() ? err.isEmpty() : err == c.err, qPrintable(err));
    }
  }

  void onlyWebEnginesStartReportIsSilenced() {
    ui::SilenceWebEngineStartReport();
    const QLoggingCategory report("qt.webenginecontext");
    // Silencing turns off only info messages of qt.webenginecontext. Its warnings, and info
    // messages of any other category, stay on.
    QVERIFY(!report.isInfoEnabled());
    QVERIFY(report.isWarningEnabled());
    const QLoggingCategory other("qt.webengine.other");
    QVERIFY(other.isInfoEnabled());
  }

  void theServerDiesWithAKilledProgram() {
    test::TempFolder temp;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(temp.path().string()));
    // The offscreen platform lets the real program run without a display. Forwarding its error
    // channel shows its standard error in the test log.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(STELLIX_DESKTOP_PATH),
                  {QStringLiteral("--data-dir-default"), QStringLiteral("--no-follow")});
    QVERIFY(program.waitForStarted());
    const pid_t programPid = static_cast<pid_t>(program.processId());
    std::vector<pid_t> servers;
    // Polls /proc for up to 30 seconds until the program's stellix-feedd child appears.
    QVERIFY(WaitUntil([&] { return !(servers = ChildrenNamed(programPid, "stellix-feedd")).empty(); }, 30000));
    QCOMPARE(servers.size(), std::size_t{1});
    // The server is confirmed alive before the kill, so its ending afterwards is caused by the
    // program's death.
    QVERIFY(!test::ProcessEnded(servers.front()));
    // SIGKILL cannot be caught, so the program gets no chance to stop its server. The server has
    // to end within the 10 seconds allowed below.
    kill(programPid, SIGKILL);
    QVERIFY(program.waitForFinished(10000));
    QVERIFY2(WaitUntil([&] { return test::ProcessEnded(servers.front()); }, 10000),
             "stellix-feedd outlived the program");
  }
};

STELLIX_GUI_TEST_MAIN(DesktopStartTest)
#include "DesktopStart_test.moc"

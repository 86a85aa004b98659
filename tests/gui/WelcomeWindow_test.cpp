// The welcome window against stellix-feedd serving a notice file: each
// state of the version rule, what closing the window means in it, the
// retry, and 退出.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/Notice.h"
#include "app/windows/WelcomeWindow.h"
#include "gui/GuiTestSupport.h"
#include "support/FeeddProcess.h"

using stellix::WelcomeWindow;
using Outcome = stellix::WelcomeWindow::Outcome;

namespace {

// Passed to the window as its own version. The notice's first field is compared with this whole
// text, so a notice whose first field is only "20240318" counts as a different version (the row at
// 200).
const QString kVersion = QStringLiteral("版本号：20240318");
// Notice fields are joined by a full-width vertical bar, not the ASCII '|'.
const QString kBar = QStringLiteral("｜");

// Builds a notice from fields in the order the rows use: version caption, update rule, update
// text, welcome text, sponsor address.
QString Notice(const QStringList& fields) { return fields.join(kBar); }

}  // namespace

class WelcomeWindowTest : public QObject {
  Q_OBJECT

 private:
  // Holds the notice file for the whole test case. Rewriting that file is how each test changes
  // what the shared server answers, without restarting it.
  QTemporaryDir folder_;
  QString noticeFile_;
  // Started once in initTestCase and used through Server(). The two time-out tests start their own
  // delayed servers instead.
  std::unique_ptr<stellix::test::FeeddProcess> feedd_;

  // Truncates and then writes the file. A QVERIFY in a void helper returns only from the helper,
  // so a failed open is recorded but the calling test carries on.
  void WriteNotice(const QString& text) {
    QFile file(noticeFile_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }
  // Valid only after initTestCase has started the shared server.
  QString Server() const { return QString::fromStdString(feedd_->Base()); }
  static QPushButton* Enter(WelcomeWindow& w) { return w.findChild<QPushButton*>(QStringLiteral("进入软件")); }
  // Looks the notice box up by object name on every call, so it always reads the box's current
  // text.
  static QString NoticeBox(WelcomeWindow& w) {
    return w.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"))->toPlainText();
  }

 private slots:
  // An empty notice is written before the server starts, so the file exists from its first
  // request; later tests overwrite it.
  void initTestCase() {
    QVERIFY(folder_.isValid());
    noticeFile_ = folder_.filePath(QStringLiteral("notice.txt"));
    WriteNotice(QString());
    feedd_ =
        std::make_unique<stellix::test::FeeddProcess>(std::vector<std::string>{"--notice", noticeFile_.toStdString()});
    QVERIFY(feedd_->ok());
  }

  // Each row gives the notice served, the text the box must end up showing, whether the enter
  // button is enabled and its caption, the outcome after closing, and the address carried by the
  // admitted signal (empty where nothing is expected).
  void states_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enterEnabled");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("closedOutcome");
    QTest::addColumn<QString>("sponsor");
    const QString sponsor = QStringLiteral("http://127.0.0.1:1/sponsor.html");
    // Same version: only the welcome text is shown, and the window admits at once with the sponsor
    // address.
    QTest::newRow("same version") << Notice({kVersion, QStringLiteral("任意"), QStringLiteral("旧版说明"),
                                             QStringLiteral("欢迎"), sponsor})
                                  << QStringLiteral("欢迎") << true << QStringLiteral("进入软件")
                                  << int(Outcome::Admitted) << sponsor;
    // A different version with "不更新可使用" shows the update text, a blank line and then the welcome
    // text, and still admits.
    QTest::newRow("older, may go on") << Notice({QStringLiteral("版本号：20250101"), QStringLiteral("不更新可使用"),
                                                 QStringLiteral("有新版本"), QStringLiteral("欢迎"), sponsor})
                                      << QStringLiteral("有新版本\n\n欢迎") << true << QStringLiteral("进入软件")
                                      << int(Outcome::Admitted) << sponsor;
    // A different version with "请更新" shows only the update text, keeps entering disabled, and
    // closing gives Quit.
    QTest::newRow("older, must update") << Notice({QStringLiteral("版本号：20250101"), QStringLiteral("请更新"),
                                                   QStringLiteral("请到下载网站更新"), QStringLiteral("欢迎"), sponsor})
                                        << QStringLiteral("请到下载网站更新") << false << QStringLiteral("进入软件")
                                        << int(Outcome::Quit) << QString();
    // "20240318" differs from the whole kVersion text, so the must-update path is taken.
    QTest::newRow("version compared with the whole caption")
        << Notice({QStringLiteral("20240318"), QStringLiteral("请更新"), QStringLiteral("旧"), QStringLiteral("欢迎"),
                   sponsor})
        << QStringLiteral("旧") << false << QStringLiteral("进入软件") << int(Outcome::Quit) << QString();
    // An empty notice and a two-field notice both show the failure text and turn the button into
    // "重新登陆". Closing in that state gives Failed.
    QTest::newRow("empty notice") << QString() << QString::fromStdString(stellix::NoticeFailureText()) << true
                                  << QStringLiteral("重新登陆") << int(Outcome::Failed) << QString();
    QTest::newRow("two fields") << Notice({kVersion, QStringLiteral("不更新可使用")})
                                << QString::fromStdString(stellix::NoticeFailureText()) << true
                                << QStringLiteral("重新登陆") << int(Outcome::Failed) << QString();
    // A sponsor given as a file: address still admits, but the signal carries an empty address.
    QTest::newRow("not a web address") << Notice({kVersion, QString(), QString(), QStringLiteral("欢迎"),
                                                  QStringLiteral("file:///etc/passwd")})
                                       << QStringLiteral("欢迎") << true << QStringLiteral("进入软件")
                                       << int(Outcome::Admitted) << QString();
  }
  // Before show(), the constructed window already shows the connecting text and keeps entering
  // disabled.
  void states() {
    QFETCH(QString, notice);
    WriteNotice(notice);
    WelcomeWindow window(Server(), kVersion, nullptr);
    QSignalSpy admitted(&window, &WelcomeWindow::admitted);
    QCOMPARE(NoticeBox(window), QStringLiteral("程序正在连接服务器，请稍候......"));
    QVERIFY(!Enter(window)->isEnabled());
    window.show();
    QFETCH(QString, shown);
    // On time-out, the failure message shows the box text the test was left with.
    QVERIFY2(stellix::test::WaitUntil([&] { return NoticeBox(window) == shown; }), qPrintable(NoticeBox(window)));
    // Lets signals queued around the text change arrive before the spy is counted.
    stellix::test::DrainEvents();
    QFETCH(bool, enterEnabled);
    QFETCH(QString, caption);
    QCOMPARE(Enter(window)->isEnabled(), enterEnabled);
    QCOMPARE(Enter(window)->text(), caption);
    QFETCH(QString, sponsor);
    // Admission happens only when the button is enabled and captioned "进入软件". The retry state is
    // also enabled, but with the caption "重新登陆", so no admission is expected there.
    if (enterEnabled && caption == QStringLiteral("进入软件")) {
      QCOMPARE(admitted.count(), 1);
      QCOMPARE(admitted.first().first().toString(), sponsor);
    } else {
      QCOMPARE(admitted.count(), 0);
    }
    // The outcome is read after close(), so it reflects the state the window was closed in.
    window.close();
    QFETCH(int, closedOutcome);
    QCOMPARE(int(window.outcome()), closedOutcome);
  }

  // The first request fails on an empty notice. The notice is then rewritten, and a click on
  // "重新登陆" must fetch it again and admit. A second click on the same button enters and hides the
  // window.
  void retryRepeatsTheRequestsAndCanAdmit() {
    WriteNotice(QString());
    WelcomeWindow window(Server(), kVersion, nullptr);
    QSignalSpy admitted(&window, &WelcomeWindow::admitted);
    window.show();
    QVERIFY(stellix::test::WaitUntil([&] { return Enter(window)->text() == QStringLiteral("重新登陆"); }));
    WriteNotice(Notice({kVersion, QString(), QString(), QStringLiteral("第二次"),
                        QStringLiteral("http://a.example/")}));
    QTest::mouseClick(Enter(window), Qt::LeftButton);
    QVERIFY(stellix::test::WaitUntil([&] { return NoticeBox(window) == QStringLiteral("第二次"); }));
    QCOMPARE(Enter(window)->text(), QStringLiteral("进入软件"));
    QCOMPARE(admitted.count(), 1);
    QTest::mouseClick(Enter(window), Qt::LeftButton);  // enters
    QVERIFY(!window.isVisible());
    QCOMPARE(int(window.outcome()), int(Outcome::Admitted));
  }

  // Even after admission, pressing 退出 hides the window and the outcome is Quit.
  void quitEndsTheProgramEvenWhenAdmitted() {
    WriteNotice(Notice({kVersion, QString(), QString(), QStringLiteral("欢迎"), QString()}));
    WelcomeWindow window(Server(), kVersion, nullptr);
    window.show();
    QVERIFY(stellix::test::WaitUntil([&] { return Enter(window)->isEnabled(); }));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("退出")), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(int(window.outcome()), int(Outcome::Quit));
  }

  // The 300 ms wait gives a reply time to arrive; the box must still show the connecting text.
  void closingWhileConnectingEndsTheProgram() {
    // A server that holds every request: the window is still connecting
    // and stays responsive; closing it cancels the requests.
    stellix::test::FeeddProcess slow({"--delay-ms", "20000", "--delay-path", "/zt/"});
    QVERIFY(slow.ok());
    WelcomeWindow window(QString::fromStdString(slow.Base()), kVersion, nullptr);
    window.show();
    QTest::qWait(300);
    QCOMPARE(NoticeBox(window), QStringLiteral("程序正在连接服务器，请稍候......"));
    QVERIFY(!Enter(window)->isEnabled());
    window.close();
    QCOMPARE(int(window.outcome()), int(Outcome::Quit));
  }

  // With a one-second time-out, the 10000 ms wait leaves room for one time-out to fire.
  void aServerThatNeverAnswersFailsAtOneTimeOutNamingIt() {
    // Every request is taken in and held far past the window's time-out.
    stellix::test::FeeddProcess silent({"--delay-ms", "20000", "--delay-path", "/zt/"});
    QVERIFY(silent.ok());
    WelcomeWindow window(QString::fromStdString(silent.Base()), kVersion, nullptr);
    window.SetConnectionTimeout(1);
    window.show();
    QVERIFY(stellix::test::WaitUntil([&] { return Enter(window)->isEnabled(); }, 10000));
    // Compared both with ConnectionTimedOutText(1) and with a literal prefix, which ties the
    // helper to the wording the user sees.
    QCOMPARE(NoticeBox(window), QString::fromStdString(stellix::ConnectionTimedOutText(1)));
    QVERIFY(NoticeBox(window).startsWith(QStringLiteral("连接服务器超时（1 秒）")));
    QCOMPARE(Enter(window)->text(), QStringLiteral("重新登陆"));
  }
};

STELLIX_GUI_TEST_MAIN(WelcomeWindowTest)
#include "WelcomeWindow_test.moc"

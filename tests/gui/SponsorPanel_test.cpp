// The sponsor browser and the right-click blocker: on a real page whose
// script counts contextmenu events and mouse downs by button, a right click
// reaches no script and opens no menu, a left click reaches the page; the
// registry forgets destroyed widgets; only http(s) addresses are loaded.
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "gui/GuiTestSupport.h"
#include "support/LocalHttpServer.h"
#include "ui/RightClickBlocker.h"
#include "ui/SponsorPanel.h"

using stellix::ui::RightClickBlocker;
using stellix::ui::SponsorPanel;

namespace {

constexpr const char* kCountingPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><div style="width:2000px;height:2000px">赞助</div><script>
window.counts = {context: 0, right: 0, left: 0};
document.addEventListener('contextmenu', function (e) { window.counts.context++; });
document.addEventListener('mousedown', function (e) {
  if (e.button === 2) window.counts.right++;
  if (e.button === 0) window.counts.left++;
});
</script></body></html>)";

// The page's counters as "context,right,left".
QString Counts(QWebEngineView& view) {
  QString result;
  bool done = false;
  view.page()->runJavaScript(
      QStringLiteral("[window.counts.context, window.counts.right, window.counts.left].join(',')"),
      [&](const QVariant& value) {
        result = value.toString();
        done = true;
      });
  stellix::test::WaitUntil([&] { return done; }, 10000);
  return result;
}

// A page that tries every JavaScript dialog: alerts in a loop, a confirm, a
// prompt, and a before-unload question once the user has clicked it.
constexpr const char* kDialogPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0"><div style="width:2000px;height:2000px">赞助</div><script>
window.results = {alerts: 0};
for (let i = 0; i < 20; ++i) { alert('广告 ' + i); window.results.alerts++; }
window.results.confirm = confirm('确定?');
window.results.prompt = prompt('输入', '默认');
window.addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = '离开?'; return '离开?'; });
window.onbeforeunload = function () { return '离开?'; };
</script></body></html>)";

// Closes every dialog window that shows up while it lives, and counts them:
// a dialog the page opened would otherwise block the test for good.
class DialogCatcher {
 public:
  DialogCatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QDialog")) {
          ++caught_;
          top->close();
        }
      }
    });
    timer_.start(20);
  }
  int caught() const { return caught_; }

 private:
  QTimer timer_;
  int caught_ = 0;
};

// The value of a script run on the page, as text ("" after 10 s).
QString Evaluate(QWebEngineView& view, const QString& script) {
  QString result;
  bool done = false;
  view.page()->runJavaScript(script, [&](const QVariant& value) {
    result = value.toString();
    done = true;
  });
  stellix::test::WaitUntil([&] { return done; }, 10000);
  return result;
}

}  // namespace

class SponsorPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void rightClicksNeverReachThePage() {
    stellix::test::LocalHttpServer server;
    server.server().Get("/sponsor.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kCountingPage, "text/html; charset=utf-8");
    });
    server.Start();

    QWebEngineView view;
    view.resize(368, 444);
    SponsorPanel panel(&view, nullptr);
    QSignalSpy completed(&panel, &SponsorPanel::navigationCompleted);
    view.show();
    QVERIFY(panel.ShowSponsor(QString::fromStdString(server.Base()) + QStringLiteral("/sponsor.html")));
    QVERIFY(stellix::test::WaitUntil([&] { return completed.count() > 0; }));
    QVERIFY(completed.first().first().toBool());
    QCOMPARE(Counts(view), QStringLiteral("0,0,0"));

    // Every widget of the browser carries the filter after the navigation.
    QWidget* inner = view.focusProxy();
    QVERIFY(inner != nullptr);
    QVERIFY(RightClickBlocker::Instance().IsRegistered(&view));
    QVERIFY(RightClickBlocker::Instance().IsRegistered(inner));

    const QPoint point(100, 100);
    QTest::mouseClick(inner, Qt::RightButton, {}, point);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, point, inner->mapToGlobal(point));
    QApplication::sendEvent(inner, &menu);
    QTest::qWait(300);
    QCOMPARE(Counts(view), QStringLiteral("0,0,0"));

    QTest::mouseClick(inner, Qt::LeftButton, {}, point);
    QVERIFY(stellix::test::WaitUntil([&] { return Counts(view) == QStringLiteral("0,0,1"); }, 10000));
    // No menu was shown anywhere.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      QVERIFY2(!(top->isVisible() && top->inherits("QMenu")), "a context menu is open");
    }
  }

  void thePageOpensNoJavaScriptDialog() {
    stellix::test::LocalHttpServer server;
    server.server().Get("/dialogs.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kDialogPage, "text/html; charset=utf-8");
    });
    server.server().Get("/next.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><body>next</body></html>", "text/html; charset=utf-8");
    });
    server.Start();
    const QString base = QString::fromStdString(server.Base());

    DialogCatcher dialogs;
    QWebEngineView view;
    view.resize(368, 444);
    SponsorPanel panel(&view, nullptr);
    QSignalSpy completed(&panel, &SponsorPanel::navigationCompleted);
    view.show();
    QVERIFY(panel.ShowSponsor(base + QStringLiteral("/dialogs.html")));
    QVERIFY(stellix::test::WaitUntil([&] { return completed.count() > 0; }, 30000));
    // Every alert returned at once, the confirm was declined and the prompt
    // cancelled, without a box.
    QCOMPARE(Evaluate(view, QStringLiteral("[window.results.alerts, window.results.confirm, window.results.prompt]"
                                           ".join(',')")),
             QStringLiteral("20,false,"));
    QCOMPARE(dialogs.caught(), 0);

    // A click gives the page the user's gesture a before-unload question
    // needs; leaving it then still asks nothing, and the next page loads.
    QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::qWait(200);
    QVERIFY(panel.ShowSponsor(base + QStringLiteral("/next.html")));
    QVERIFY(stellix::test::WaitUntil([&] { return completed.count() > 1; }, 30000));
    QCOMPARE(view.url().path(), QStringLiteral("/next.html"));
    QCOMPARE(dialogs.caught(), 0);
  }

  void registryForgetsDestroyedWidgets() {
    RightClickBlocker& blocker = RightClickBlocker::Instance();
    auto* root = new QWidget;
    auto* child = new QWidget(root);
    const int before = blocker.LiveCount();
    QCOMPARE(blocker.InstallOnTree(root), 2);
    QCOMPARE(blocker.InstallOnTree(root), 0);  // already registered
    QCOMPARE(blocker.LiveCount(), before + 2);
    const QWidget* oldChild = child;
    delete child;
    QVERIFY(!blocker.IsRegistered(oldChild));
    // A new inner widget, wherever it is allocated (also at the old
    // address), is taken in by the next walk.
    auto* replacement = new QWidget(root);
    QCOMPARE(blocker.InstallOnTree(root), 1);
    QVERIFY(blocker.IsRegistered(replacement));
    // The filter swallows right presses on it and lets left ones through.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QVERIFY(blocker.eventFilter(replacement, &right));
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QVERIFY(!blocker.eventFilter(replacement, &left));
    delete root;
    QCOMPARE(blocker.LiveCount(), before);
  }

  void onlyWebAddressesAreLoaded() {
    QWebEngineView view;
    SponsorPanel panel(&view, nullptr);
    QVERIFY(!panel.ShowSponsor(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!panel.ShowSponsor(QStringLiteral("javascript:alert(1)")));
    QVERIFY(!panel.ShowSponsor(QString()));
    QVERIFY(view.url().isEmpty());
  }
};

STELLIX_GUI_TEST_MAIN(SponsorPanelTest)
#include "SponsorPanel_test.moc"

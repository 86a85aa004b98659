// stellix_screenshots: writes one PNG per page and window of the desktop
// program in its states, against a running data server (scripts/screenshots
// starts one). The welcome states are driven through the server's notice
// file, which it reads at every request.
//
// usage: stellix_screenshots SERVER NOTICE_FILE OUT_DIR
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolTip>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

#include "app/windows/AboutPage.h"
#include "app/windows/DataMenu.h"
#include "app/windows/DrawSourceWatch.h"
#include "app/windows/MainWindow.h"
#include "app/Notice.h"
#include "app/ProgramCore.h"
#include "app/windows/WelcomeWindow.h"
#include "draws/windows/CorrectionWindow.h"
#include "screenshots/ChartTour.h"
#include "gui/GuiTestSupport.h"
#include "screenshots/TourSupport.h"
#include "stats/windows/StatisticsPage.h"
#include "stats/windows/TrendPage.h"
#include "storage/Database.h"
#include "support/LocalHttpServer.h"
#include "ui/FileQuestion.h"
#include "ui/FontFaces.h"
#include "ui/SponsorPanel.h"
#include "ui/Utf8Text.h"

namespace {

using namespace stellix;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
  return test::WaitUntil(condition, timeoutMs);
}

using test::Pause;
using test::Save;

// The back-test tab: one formula over the whole history, then a short
// walk-forward of the search tab's default settings.
bool SaveBacktestTour(MainWindow& window, QTabWidget& tabs, const QDir& out) {
  auto* page = window.findChild<QWidget*>(QStringLiteral("回测页"));
  if (page == nullptr) return false;
  tabs.setCurrentWidget(page);
  page->findChild<QLineEdit*>(QStringLiteral("回测公式编辑框"))->setText(QStringLiteral("A3B*2-C"));
  auto* summary = page->findChild<QLabel*>(QStringLiteral("公式回测结果标签"));
  page->findChild<QPushButton*>(QStringLiteral("开始公式回测按钮"))->click();
  bool ok = WaitFor([&] { return !summary->text().isEmpty(); }, 60000);
  Pause(300);
  ok &= Save(window, out.filePath(QStringLiteral("main-回测-公式回测.png")));

  page->findChild<QTabWidget*>(QStringLiteral("回测选择夹"))->setCurrentIndex(1);
  page->findChild<QLineEdit*>(QStringLiteral("回测折数编辑框"))->setText(QStringLiteral("8"));
  page->findChild<QLineEdit*>(QStringLiteral("每折候选上限编辑框"))->setText(QStringLiteral("300000"));
  auto* walk = page->findChild<QPushButton*>(QStringLiteral("开始搜索回测按钮"));
  walk->click();
  ok &= WaitFor([&] { return walk->text() == ui::Tr("开始搜索回测"); }, 600000);
  Pause(300);
  ok &= Save(window, out.filePath(QStringLiteral("main-回测-搜索回测.png")));
  return ok;
}

// The window with a control's tooltip shown over it: the tooltip is a
// window of its own, so its picture is laid over the window's.
bool SaveWithTooltip(QWidget& window, QWidget& control, const QString& path) {
  const QPoint at = control.mapToGlobal(control.rect().center());
  QToolTip::showText(at, control.toolTip(), &control);
  Pause(300);
  QPixmap picture = window.grab();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->inherits("QTipLabel")) {
      QPainter painter(&picture);
      painter.drawPixmap(top->pos() - window.mapToGlobal(QPoint(0, 0)), top->grab());
    }
  }
  QToolTip::hideText();
  const bool saved = picture.save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.toUtf8().constData());
  return saved;
}

// The terms' tooltips on the search tab and the back-test tab, and the
// guide 说明 at its top and at its worked examples.
bool SaveHelpTour(MainWindow& window, QTabWidget& tabs, const QDir& out) {
  auto* search = window.findChild<QWidget*>(QStringLiteral("自定义搜索页"));
  auto* backtest = window.findChild<QWidget*>(QStringLiteral("回测页"));
  tabs.setCurrentWidget(search);
  Pause(200);
  bool ok = SaveWithTooltip(window, *search->findChild<QWidget*>(QStringLiteral("限连对编辑框")),
                            out.filePath(QStringLiteral("main-自定义搜索-限连对提示.png")));
  tabs.setCurrentWidget(backtest);
  Pause(200);
  ok &= SaveWithTooltip(window, *backtest->findChild<QWidget*>(QStringLiteral("回测保留期数编辑框")),
                        out.filePath(QStringLiteral("main-回测-保留期数提示.png")));
  window.ShowHelp();
  auto* guide = window.findChild<QWidget*>(QStringLiteral("说明页"));
  Pause(300);
  ok &= Save(*guide, out.filePath(QStringLiteral("help-说明.png")));
  guide->findChild<QTextBrowser*>(QStringLiteral("说明浏览框"))->scrollToAnchor(QStringLiteral("examples"));
  Pause(200);
  ok &= Save(*guide, out.filePath(QStringLiteral("help-说明-算例.png")));
  guide->hide();
  return ok;
}

void WriteNotice(const QString& file, const QString& text) {
  QFile out(file);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text.toUtf8());
}

// Shows a welcome window until `ready` holds, saves it, closes it.
bool WelcomeState(const QString& server, const QString& out, const std::function<bool(WelcomeWindow&)>& ready) {
  WelcomeWindow welcome(server, ui::Utf8Text(kVersionCaption), nullptr);
  welcome.show();
  if (!WaitFor([&] { return ready(welcome); })) std::printf("state not reached for %s\n", out.toUtf8().constData());
  Pause(100);
  const bool saved = Save(welcome, out);
  welcome.reject();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: stellix_screenshots SERVER NOTICE_FILE OUT_DIR\n", stderr);
    return 2;
  }
  ui::SponsorPanel::PrepareWebEngine();
  QApplication app(argc, argv);
  ui::InstallProgramFonts();
  test::InstallTourLanguage();
  const QString server = QString::fromLocal8Bit(argv[1]);
  const QString noticeFile = QString::fromLocal8Bit(argv[2]);
  const QDir out(QString::fromLocal8Bit(argv[3]));
  QDir().mkpath(out.path());
  bool ok = true;

  const QString version = ui::Utf8Text(kVersionCaption);
  const QString bar = QStringLiteral("｜");
  const auto enter = [](WelcomeWindow& w) { return w.findChild<QPushButton*>(QStringLiteral("进入软件")); };

  // Connecting: a loopback server that takes the request and holds back its
  // answer keeps the first text up (an unroutable address fails at once where
  // there is no network, which would picture the failure instead).
  WriteNotice(noticeFile, QString());
  {
    test::LocalHttpServer silent;
    silent.server().Get(".*", [&silent](const httplib::Request&, httplib::Response&) {
      silent.WaitForRelease(std::chrono::seconds(30));
    });
    silent.Start();
    WelcomeWindow welcome(QString::fromStdString(silent.Base()), version, nullptr);
    welcome.show();
    if (!silent.WaitForABlockedHandler(std::chrono::seconds(10)))
      std::printf("state not reached for welcome-connecting.png\n");
    Pause(100);
    ok &= Save(welcome, out.filePath(QStringLiteral("welcome-connecting.png")));
    welcome.reject();
  }
  ok &= WelcomeState(server, out.filePath(QStringLiteral("welcome-failed.png")),
                     [&](WelcomeWindow& w) { return enter(w)->isEnabled(); });
  WriteNotice(noticeFile, QStringLiteral("版本号：20990101") + bar + QStringLiteral("必须更新") + bar +
                              QStringLiteral("本版本已停用，请到下载网站下载新版本。") + bar + QStringLiteral("公告") +
                              bar + server + QStringLiteral("/zt/sponsor.html"));
  ok &= WelcomeState(server, out.filePath(QStringLiteral("welcome-blocked.png")), [&](WelcomeWindow& w) {
    return w.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"))->toPlainText().contains(QStringLiteral("停用"));
  });
  WriteNotice(noticeFile, version + bar + QStringLiteral("不更新可使用") + bar + QStringLiteral("有新版本") + bar +
                              QStringLiteral("欢迎使用Stellix。数据来自本地数据服务器 stellix-feedd。") + bar + server +
                              QStringLiteral("/zt/sponsor.html"));
  ok &= WelcomeState(server, out.filePath(QStringLiteral("welcome-admitted.png")),
                     [&](WelcomeWindow& w) { return enter(w)->isEnabled(); });

  // The main window after a real load of Hong Kong.
  QTemporaryDir folder;
  auto opened = Database::Open(folder.filePath(QStringLiteral("6h.ini")).toStdString());
  if (!opened) return 1;
  ProgramCore core(std::move(opened.database), LoadSource{server.toStdString()});
  // The status bar as the desktop program has it: the 数据 button and where
  // the draws come from.
  MainWindow window(core, DataMenu::Setup{folder.path().toStdString(), false});
  DrawSourceWatch sourceWatch(window, core, server.toStdString());
  window.show();
  bool loaded = false;
  QObject::connect(&window, &MainWindow::loadFinished, [&] { loaded = true; });
  window.LoadKind(QStringLiteral("香港六合彩"));
  window.aboutPage().sponsor().ShowSponsor(server + QStringLiteral("/zt/sponsor.html"));
  ok &= WaitFor([&] { return loaded; }, 60000);
  ok &= WaitFor([&] { return !sourceWatch.section().text().isEmpty(); }, 30000);
  auto* left = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
  auto* right = window.findChild<QTabWidget*>(QStringLiteral("选择夹2"));
  const QString leftNames[] = {QStringLiteral("开奖记录"), QStringLiteral("公式收藏管理"), QStringLiteral("生肖波色表"),
                               QStringLiteral("关于软件")};
  for (int i = 0; i < 4; ++i) {
    left->setCurrentIndex(i);
    Pause(i == 3 ? 3000 : 200);  // the sponsor page renders in its own process
    ok &= Save(window, out.filePath(QStringLiteral("main-%1.png").arg(leftNames[i])));
  }
  left->setCurrentIndex(0);
  // The chart tab with plans, a past row and the plan manager.
  ok &= test::SaveChartTour(window, core, out, [](QWidget& widget, const QString& path) { return Save(widget, path); });
  right->setCurrentIndex(1);
  Pause(200);
  ok &= Save(window, out.filePath(QStringLiteral("main-自定义搜索.png")));
  // The statistics of 生肖 over 100 draws and the trend of 特码 over 50.
  {
    auto* statistics = window.findChild<StatisticsPage*>(QStringLiteral("号码统计页"));
    auto* trend = window.findChild<TrendPage*>(QStringLiteral("走势图页"));
    statistics->findChild<QComboBox*>(QStringLiteral("统计项目组合框"))->setCurrentIndex(2);
    auto* trendRange = trend->findChild<QLineEdit*>(QStringLiteral("走势期数编辑框"));
    trendRange->setText(QStringLiteral("50"));
    emit trendRange->editingFinished();
    right->setCurrentIndex(2);
    ok &= WaitFor(
        [&] { return !statistics->Busy() && statistics->Shown() && statistics->Shown()->kind == StatItemKind::Zodiac; },
        10000);
    Pause(300);
    ok &= Save(window, out.filePath(QStringLiteral("main-号码统计.png")));
    right->setCurrentIndex(3);
    ok &= WaitFor([&] { return !trend->Busy() && trend->Shown() && trend->Shown()->RowCount() == 50; }, 10000);
    Pause(300);
    ok &= Save(window, out.filePath(QStringLiteral("main-走势图.png")));
    // The whole grid written as a PDF on the page's worker: the window
    // while it runs (its progress in 走势图状态, the button reading
    // 停止导出), and the file, whose first page scripts/screenshots renders.
    trendRange->setText(QStringLiteral("0"));
    emit trendRange->editingFinished();
    ok &= WaitFor([&] { return !trend->Busy() && trend->Shown() && trend->Shown()->RowCount() > 50; }, 10000);
    ui::AnswerNextFileQuestion(out.filePath(QStringLiteral("printed-走势图.pdf")));
    trend->findChild<QPushButton*>(QStringLiteral("走势导出PDF按钮"))->click();
    Pause(1500);
    ok &= Save(window, out.filePath(QStringLiteral("main-走势图-导出PDF.png")));
    ok &= WaitFor([&] { return !trend->ExportingPdf(); }, 120000);
    trendRange->setText(QStringLiteral("50"));
    emit trendRange->editingFinished();
    ok &= WaitFor([&] { return !trend->Busy() && trend->Shown() && trend->Shown()->RowCount() == 50; }, 10000);
  }
  ok &= SaveBacktestTour(window, *right, out);
  ok &= SaveHelpTour(window, *right, out);
  right->setCurrentIndex(0);

  {
    const DrawSnapshot rows = core.history.Snapshot();
    const DrawRecord& first = rows->front();
    std::string numbers;
    for (int i = 0; i < 6; ++i) numbers += first.cells[i] + ",";
    numbers += first.cells[6].substr(0, 2);
    core.database()->SaveCorrection(core.KindText(), {first.period, numbers});
    CorrectionWindow correction(core.database(), QString::fromStdString(core.KindText()),
                                QString::fromStdString(first.period), QString::fromStdString(numbers), &window);
    correction.show();
    Pause(200);
    ok &= Save(correction, out.filePath(QStringLiteral("correction-window.png")));
  }
  window.ShutDown(MainWindow::SaveSettings::No);
  return ok ? 0 : 1;
}

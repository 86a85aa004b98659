// The status bar section "开奖来源" on a main window loading from the
// program's own data server: it names the shown kind's source and
// freshness, a draw that reaches the server's file is loaded by itself and
// named ("新开奖：… 特码 …") without touching the plan and favourite lists,
// and the sample history is marked on the draw page's tab. The draw line
// above the grid shows the newest draw and the next one a (fake) data
// server names, and the newest draw alone when it names none.
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

#include "app/EmbeddedServer.h"
#include "app/ProgramCore.h"
#include "app/windows/DrawSourceWatch.h"
#include "app/windows/MainWindow.h"
#include "draws/DrawStore.h"
#include "storage/Database.h"
#include "gui/GuiTestSupport.h"
#include "gui/OwnServerWindow.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

using namespace stellix;
using stellix::test::WaitUntil;

namespace {

std::vector<FeedDraw> ThreeDraws() {
  return {FeedDraw{"2026003", "2026-01-08", {1, 2, 3, 4, 5, 6, 7}},
          FeedDraw{"2026002", "2026-01-06", {8, 9, 10, 11, 12, 13, 14}},
          FeedDraw{"2026001", "2026-01-03", {15, 16, 17, 18, 19, 20, 21}}};
}

}  // namespace

class DrawSourceWatchTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempFolder> folder_;
  std::unique_ptr<EmbeddedServer> server_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;
  QLabel* section_ = nullptr;
  DrawSourceWatch* watch_ = nullptr;

  void Start(bool withFile) {
    folder_ = std::make_unique<test::TempFolder>();
    if (withFile) {
      DrawStore store(folder_->path(), LotteryKind::HongKong);
      QVERIFY(store.Merge(ThreeDraws(), BackupWhen::AnyChange).written);
    }
    const std::string failure = test::StartOwnServerWindow(folder_->path(), server_, core_, window_);
    QVERIFY2(failure.empty(), failure.c_str());
    watch_ = new DrawSourceWatch(*window_, *core_, server_->Address());
    section_ = &watch_->section();
    QSignalSpy loaded(window_.get(), &MainWindow::loadFinished);
    window_->LoadKind(QStringLiteral("香港六合彩"));
    QVERIFY(WaitUntil([&] { return loaded.count() > 0; }));
  }

  QString DrawTabText() const {
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    return tabs->tabText(tabs->indexOf(window_->findChild<QWidget*>(QStringLiteral("开奖记录页"))));
  }

 private slots:
  void cleanup() {
    window_.reset();
    core_.reset();
    server_.reset();
    folder_.reset();
  }

  void theSectionNamesSourceAndNewest() {
    Start(true);
    QVERIFY(WaitUntil([&] { return !section_->text().isEmpty(); }));
    QCOMPARE(section_->text(), QStringLiteral("香港六合彩：3 期，最新 2026003 期（01-08 文件）"));
    QCOMPARE(DrawTabText(), QStringLiteral("开奖记录"));
  }

  void aNewDrawIsLoadedByItselfAndNamed() {
    Start(true);
    QSignalSpy listsShown(window_.get(), &MainWindow::kindListsShown);
    QSignalSpy loaded(window_.get(), &MainWindow::loadFinished);
    DrawStore store(folder_->path(), LotteryKind::HongKong);
    QVERIFY(store.Merge({FeedDraw{"2026004", "2026-01-10", {22, 23, 24, 25, 26, 27, 45}}}, BackupWhen::AlteredPeriods)
                .written);
    watch_->Poll();
    QVERIFY(WaitUntil([&] { return loaded.count() > 0; }));
    QVERIFY2(window_->LoadStatusText().contains(QStringLiteral("最新 2026004 期")),
             qPrintable(window_->LoadStatusText()));
    QVERIFY(WaitUntil([&] { return section_->text().startsWith(QStringLiteral("新开奖：2026004 期 特码 45；")); }));
    // The kind's lists were not read again: the player's place stays.
    QCOMPARE(listsShown.count(), 0);
    // The next read does not load again for the same draw.
    QSignalSpy shown(watch_, &DrawSourceWatch::statusShown);
    watch_->Poll();
    QVERIFY(WaitUntil([&] { return shown.count() > 0; }));
    QCOMPARE(loaded.count(), 1);
  }

  void theDrawLineShowsTheNextDrawFromAFakeServer() {
    // A data server that answers only its source status, as set here.
    SourceStatus hongKong;
    hongKong.kind = LotteryKind::HongKong;
    hongKong.draws = 3;
    hongKong.newest = "2026134";
    hongKong.newestDate = "2026-12-12";
    hongKong.newestSpecial = 45;
    hongKong.nextPeriod = "2026135";
    hongKong.nextDate = "2026-12-15";
    hongKong.nextCloseDate = "2026-12-15";
    hongKong.nextCloseTime = "21:15";
    std::mutex mutex;
    std::string answer = SourceStatusJson({hongKong});
    test::LocalHttpServer fake;
    fake.server().Get(std::string(kSourceStatusPath), [&](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex);
      response.set_content(answer, "application/json");
    });
    fake.Start();

    folder_ = std::make_unique<test::TempFolder>();
    auto opened = Database::Open(folder_->path() / "6h.ini");
    QVERIFY2(opened, opened.error.c_str());
    core_ = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{fake.Base()});
    core_->SetKindText("香港六合彩");
    window_ = std::make_unique<MainWindow>(*core_);
    watch_ = new DrawSourceWatch(*window_, *core_, fake.Base());
    auto* line = test::Find<QLabel>(*window_, "开奖信息标签");
    QVERIFY(WaitUntil([&] { return !line->text().isEmpty(); }));
    QCOMPARE(line->text(),
             QStringLiteral("最新 2026134 期 12-12（六）特码 45 狗 红波；下期：2026-12-15（二）21:15 截止"));

    // The server read no coming draw: the newest draw alone.
    hongKong.nextPeriod = hongKong.nextDate = hongKong.nextCloseDate = hongKong.nextCloseTime = "";
    {
      std::lock_guard lock(mutex);
      answer = SourceStatusJson({hongKong});
    }
    watch_->Poll();
    QVERIFY(WaitUntil([&] { return !line->text().contains(QStringLiteral("下期")); }));
    QCOMPARE(line->text(), QStringLiteral("最新 2026134 期 12-12（六）特码 45 狗 红波"));
    window_.reset();
    core_.reset();
  }

  void theSampleHistoryIsMarkedWhereTheDrawsShow() {
    Start(false);
    QVERIFY(WaitUntil([&] { return !section_->text().isEmpty(); }));
    QVERIFY2(section_->text().contains(QStringLiteral("示例数据")), qPrintable(section_->text()));
    QCOMPARE(DrawTabText(), QStringLiteral("开奖记录（示例数据）"));
  }
};

QTEST_MAIN(DrawSourceWatchTest)
#include "DrawSourceWatch_test.moc"

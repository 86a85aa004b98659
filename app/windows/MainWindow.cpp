#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "app/windows/AboutPage.h"
#include "app/windows/HelpPage.h"
#include "app/windows/PageSources.h"
#include "app/KindRecords.h"
#include "app/ProgramCore.h"
#include "app/windows/SettingsKeeper.h"
#include "app/windows/WelcomeWindow.h"
#include "attributes/windows/AttributePage.h"
#include "draws/windows/DrawPage.h"
#include "plans/windows/ChartPage.h"
#include "search/windows/FavouritesPage.h"
#include "search/windows/SearchPage.h"
#include "stats/windows/StatsTabs.h"
#include "stats/windows/TrendPage.h"
#include "stats/windows/BacktestPage.h"
#include "ui/SponsorPanel.h"
#include "ui/StatusSections.h"
#include "ui/Utf8Text.h"
#include "ui/TermTips.h"
#include "ui_MainWindow.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

// Puts a page into its tab page with no margins.
template <typename Page>
Page* Place(QWidget* tabPage, Page* page) {
  auto* layout = new QVBoxLayout(tabPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(page);
  return page;
}

}  // namespace

MainWindow::MainWindow(ProgramCore& core, std::optional<DataMenu::Setup> dataMenu, QWidget* parent)
    : QMainWindow(parent), core_(core), ui_(std::make_unique<Ui::MainWindow>()) {
  ui_->setupUi(this);
  drawPage_ = Place(ui_->开奖记录页, new DrawPage(core_.history, core_.database(), core_.kind, ui_->开奖记录页));
  favouritesPage_ = Place(ui_->公式收藏管理页,
                          new FavouritesPage(core_.favourites, core_.history, core_.database(), ui_->公式收藏管理页));
  attributePage_ = Place(ui_->生肖波色表页, new AttributePage(core_.history, ui_->生肖波色表页));
  aboutPage_ = Place(ui_->关于软件页, new AboutPage(ui_->关于软件页));
  chartPage_ = Place(ui_->泄漏图页, new ChartPage(ChartPageSourcesOf(core_), ui_->泄漏图页));
  searchPage_ = Place(ui_->自定义搜索页, new SearchPage(SearchPageSourcesOf(core_), ui_->自定义搜索页));
  // The statistics tabs at the end of 选择夹2 follow every load and correction.
  auto* statsTabs = new StatsTabs(*ui_->选择夹2, core_.history);
  connect(this, &MainWindow::drawsShown, statsTabs, &StatsTabs::Refresh);
  connect(drawPage_, &DrawPage::correctionsApplied, statsTabs, &StatsTabs::Refresh);

  // The status bar's sections cut long texts, so the 数据 button at its end
  // stays in view whatever they say.
  loadStatus_ = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("读入状态"), 2);
  searchStatus_ = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("公式搜索状态"), 1);
  planStatus_ = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("方案搜索状态"), 1);
  // Shown only while it has something to say: an empty section would take
  // its share of the width from the load's status.
  QLabel* trendStatus = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("走势图状态"), 1);
  trendStatus->hide();
  connect(&statsTabs->trendPage(), &TrendPage::statusChanged, trendStatus, [trendStatus](const QString& text) {
    trendStatus->setText(text);
    trendStatus->setVisible(!text.isEmpty());
  });
  // The form's size is the default and the smallest; the window grows from
  // it, the right-hand tabs taking the width and both tab areas the height.
  setMinimumSize(kDefaultSize);
  resize(kDefaultSize);
  // Low tabs and no page frame give the pages the height their controls'
  // places are made for (the kind buttons lie at y 600, 24 high).
  for (QTabWidget* tabs : {ui_->选择夹1, ui_->选择夹2}) {
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: 18px; } QTabWidget::pane { border: 0px; }"));
  }

  connect(searchPage_, &SearchPage::statusChanged, searchStatus_, &QLabel::setText);
  connect(chartPage_, &ChartPage::statusChanged, planStatus_, &QLabel::setText);
  // Selecting a plan clamps the formula search's period count to the draws;
  // the search tab's box shows the new text.
  connect(chartPage_, &ChartPage::searchPeriodBoxRewritten, searchPage_, &SearchPage::ShowPeriodBoxText);
  connect(drawPage_, &DrawPage::kindChosen, this, &MainWindow::LoadKind);
  connect(drawPage_, &DrawPage::correctionsApplied, attributePage_, &AttributePage::ShowCurrentTable);
  connect(drawPage_, &DrawPage::correctionsFailed, this, [this](const QString& failure) {
    loadStatus_->setText(ui::Tr("%1：读入失败：%2").arg(ui::Utf8Text(core_.KindText()), failure));
  });
  connect(favouritesPage_, &FavouritesPage::recallRequested, this, [this](const FavouriteFormula& favourite) {
    ui_->选择夹2->setCurrentWidget(ui_->自定义搜索页);
    searchPage_->Recall(favourite);
  });
  connect(searchPage_, &SearchPage::favouriteStored, this, [this](const QString& category) {
    favouritesPage_->Reload();
    favouritesPage_->SelectCategoryStartingWith(category);
  });
  // Every visit of the table page shows the current year.
  connect(ui_->选择夹1, &QTabWidget::currentChanged, this, [this](int index) {
    if (ui_->选择夹1->widget(index) == ui_->生肖波色表页) attributePage_->ResetToCurrentYear();
  });

  AddBacktestTab();
  if (dataMenu) {
    // The 数据 button at the right end of the status bar; a draw file it
    // changed is loaded again.
    dataMenu_ = new DataMenu({*this, core_.kind, core_.history}, std::move(*dataMenu));
    connect(dataMenu_, &DataMenu::drawFileChanged, this, &MainWindow::ReloadDraws);
  }

  // The guide: F1 wherever the focus is in the window, or the about page's button.
  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  helpKey->setContext(Qt::WindowShortcut);
  connect(helpKey, &QShortcut::activated, this, &MainWindow::ShowHelp);
  connect(aboutPage_, &AboutPage::helpRequested, this, &MainWindow::ShowHelp);
  // The terms' tooltips, on every page built so far and on a page a tab
  // shows later.
  ui::ApplyTermTips(*this);
  for (QTabWidget* tabs : {ui_->选择夹1, ui_->选择夹2}) {
    connect(tabs, &QTabWidget::currentChanged, this, [tabs](int index) {
      if (QWidget* page = tabs->widget(index)) ui::ApplyTermTips(*page);
    });
  }

  // The creation sequence.
  attributePage_->ResetToCurrentYear();
  chartPage_->ClearChartLabels();
  searchPage_->SetSearchEnabled(false);
  RestoreSettings();
  KeepSettings();
}

void MainWindow::ShowHelp() {
  if (help_ == nullptr) help_ = new HelpPage(core_.history, this);
  help_->ShowGuide();
}

void MainWindow::KeepSettings() {
  // From here on every change of the settings row is written within a
  // second; a failed write is said in its own section until one succeeds.
  QLabel* status = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("设置状态"), 1);
  settingsKeeper_ = new SettingsKeeper(core_, this);
  connect(settingsKeeper_, &SettingsKeeper::writeFailed, status,
          [status](const QString& why) { status->setText(ui::Tr("设置没有保存：%1").arg(why)); });
  connect(settingsKeeper_, &SettingsKeeper::written, status, &QLabel::clear);
  // The desktop session asks every program to save before it ends it.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { settingsKeeper_->WriteNow(); });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceTabs();
}

void MainWindow::PlaceTabs() {
  // The form's places hold at the default size; beyond it the left tabs
  // grow in height only, the right-hand tabs in both directions.
  const int extraWidth = std::max(0, width() - kDefaultSize.width());
  const int extraHeight = std::max(0, height() - kDefaultSize.height());
  ui_->选择夹1->setGeometry(8, 8, 400, 640 + extraHeight);
  ui_->选择夹2->setGeometry(416, 8, 688 + extraWidth, 640 + extraHeight);
  drawPage_->GrowBy(extraHeight);
}

MainWindow::~MainWindow() { ShutDown(); }

void MainWindow::AddBacktestTab() {
  // 回测 at the end of 选择夹2; its formula box is filled from 公式编辑框.
  auto* backtest =
      new BacktestPage(core_.history, core_.searchSettings, [this] { return searchPage_->CurrentFormula(); });
  backtest->setObjectName(QStringLiteral("回测页"));
  ui_->选择夹2->addTab(backtest, ui::Tr("回测"));
  QLabel* status = ui::StatusSections(*ui_->状态栏).Add(QStringLiteral("回测状态"), 1);
  connect(backtest, &BacktestPage::statusChanged, status, &QLabel::setText);
  connect(this, &MainWindow::loadFinished, backtest, &BacktestPage::DrawsChanged);
  connect(drawPage_, &DrawPage::correctionsApplied, backtest, &BacktestPage::DrawsChanged);
  // The tab is shown first (which fills the box from 公式编辑框), then the
  // formula sent here replaces it.
  auto send = [this, backtest](const QString& formula, PredictKind kind, const QString& count) {
    ui_->选择夹2->setCurrentWidget(backtest);
    backtest->BacktestFormula(formula, kind, count);
  };
  connect(searchPage_, &SearchPage::backtestRequested, backtest, send);
  connect(favouritesPage_, &FavouritesPage::backtestRequested, backtest, send);
}

void MainWindow::RestoreSettings() {
  Database* database = core_.database();
  if (database == nullptr) return;
  core_.RestoreSettingsRow(database->ReadSettingsRow());
  chartPage_->SetKindCaption(ui::Utf8Text(core_.KindText()));
  searchPage_->ShowHistoryColours();
  attributePage_->ShowLunarChecked();
  chartPage_->ShowPlanSettings();
}

void MainWindow::WriteSettings() {
  // The window is going: a write that fails can only be said on the terminal.
  const QString failure = settingsKeeper_->WriteNow();
  if (!failure.isEmpty()) std::fprintf(stderr, "stellix: 设置没有保存：%s\n", failure.toUtf8().constData());
}

bool MainWindow::Welcome(const QString& serverFailure) {
  WelcomeWindow welcome(ui::Utf8Text(core_.server()), aboutPage_->VersionCaption(), this);
  if (!serverFailure.isEmpty()) welcome.ShowStartFailure(serverFailure);
  connect(&welcome, &WelcomeWindow::admitted, this, [this](const QString& sponsorAddress) {
    aboutPage_->sponsor().ShowSponsor(sponsorAddress);
    LoadKind(ui::Utf8Text(core_.KindText()));
  });
  welcome.exec();
  return welcome.outcome() != WelcomeWindow::Outcome::Quit;
}

void MainWindow::LoadKind(const QString& kindText) {
  if (shutDown_) return;
  const std::string kind = kindText.toStdString();
  chartPage_->SetKindCaption(kindText);
  SwitchKindLists(kind);
  StartLoad(kind);
}

void MainWindow::ReloadDraws() {
  if (shutDown_) return;
  StartLoad(core_.KindText());
}

void MainWindow::StartLoad(const std::string& kind) {
  const QString kindText = ui::Utf8Text(kind);
  drawPage_->ShowLoading();
  loadStatus_->setText(ui::Tr("正在读入%1开奖记录...").arg(kindText));

  // The load runs on the load sequence's worker; its reports come back on
  // the road, which drops those of a load this one replaced.
  const RoadTicket ticket = loadRoad_.Begin();
  LoadCallbacks callbacks;
  callbacks.onProgress = [this, ticket](LoadStage stage) {
    if (stage == LoadStage::DrawsReady) loadRoad_.Post(ticket, [this] { OnDrawsReady(); });
  };
  callbacks.onDone = [this, ticket](const LoadResult& result) {
    loadRoad_.Finish(ticket, [this, result] { OnLoadDone(result); });
  };
  // A load still running is cancelled and ended first, so two loads never
  // fill one grid.
  core_.loads.Start(kind, std::move(callbacks));
}

void MainWindow::SwitchKindLists(const std::string& kind) {
  // The lists empty at once and follow the new kind as soon as its table
  // has been read; until then nothing can be stored into them.
  core_.BeginKind(kind);
  chartPage_->BeginKind();
  favouritesPage_->Reload();
  kindLists_.Run<KindRecords>([database = core_.database(),
                               kind](std::stop_token) { return ReadKindRecords(database, kind); },
                              [this](KindRecords records) {
                                core_.TakeKindRecords(std::move(records));
                                chartPage_->ReloadPlans();
                                favouritesPage_->Reload();
                                emit kindListsShown();
                              });
}

void MainWindow::OnDrawsReady() {
  if (shutDown_) return;
  drawPage_->ShowDraws();
  attributePage_->ShowCurrentTable();
  favouritesPage_->DrawsReady(core_.KindText());
  emit drawsShown();
}

void MainWindow::OnLoadDone(const LoadResult& result) {
  if (shutDown_ || result.cancelled) return;
  // The grid came back at DrawsReady (also when the load found no draws).
  const QString kind = ui::Utf8Text(result.kindText);
  const DrawSnapshot rows = core_.history.Snapshot();
  if (result.failed) {
    // The cause as the core gives it: a time-out, an HTTP status, an answer
    // that is no feed, corrections that could not be read.
    loadStatus_->setText(ui::Tr("%1：读入失败：%2").arg(kind, ui::Utf8Text(result.failure)));
  } else if (rows && !rows->empty()) {
    QString status =
        ui::Tr("%1：%2 期，最新 %3 期").arg(kind).arg(rows->size()).arg(ui::Utf8Text(rows->front().period));
    if (!result.note.empty()) status += QStringLiteral("（%1）").arg(ui::Utf8Text(result.note));
    loadStatus_->setText(status);
  } else {
    loadStatus_->setText(ui::Tr("%1：没有读入开奖记录").arg(kind));
  }
  searchPage_->SetSearchEnabled(true);
  emit loadFinished();
}

QString MainWindow::LoadStatusText() const { return loadStatus_->text(); }

void MainWindow::ShutDown(SaveSettings save) {
  if (shutDown_) return;
  shutDown_ = true;
  // Each worker ends within one candidate or one request; nothing is killed.
  kindLists_.Cancel();
  kindLists_.Wait();
  settingsKeeper_->Stop();
  core_.StopWorkers();
  if (save == SaveSettings::Yes) WriteSettings();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  ShutDown();
  event->accept();
}

}  // namespace stellix

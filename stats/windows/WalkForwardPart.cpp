/*
 * Runs a walk-forward back-test of the search settings and shows it as it goes. Start reads and
 * range-checks five boxes, takes a snapshot of the draws, the attribute table and the search
 * settings, then runs RunWalkForward on the worker road. Each finished fold is posted back to the
 * window thread, where AddFold adds a table row and chart points. Progress goes through a shared
 * slot that the sample timer reads on the window thread. End shows the totals. The start button
 * doubles as the stop button through a stop_source made fresh for each run.
 */
#include "stats/windows/WalkForwardPart.h"

#include <QChart>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableWidget>

#include "draws/DrawHistory.h"
#include "search/SearchSettings.h"
#include "stats/windows/BacktestChart.h"
#include "stats/windows/BacktestFields.h"
#include "stats/windows/LuckHelp.h"
#include "ui/InfoMessage.h"
#include "ui_WalkForwardPart.h"

namespace stellix {

namespace {

// How often the status bar reads the walk-forward's progress.
constexpr int kSampleIntervalMs = 200;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

WalkForwardPart::WalkForwardPart(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings, QWidget* parent)
    : QWidget(parent),
      history_(history),
      searchSettings_(std::move(searchSettings)),
      ui_(std::make_unique<Ui::WalkForwardPart>()),
      road_(std::make_unique<WorkerRoad>(this)),
      progress_(std::make_shared<ProgressSlot<std::pair<int, std::uint64_t>>>()),
      sampler_(std::make_unique<SampleTimer>(this, kSampleIntervalMs, [this] { SampleProgress(); })) {
  ui_->setupUi(this);
  // What the figures mean, beside the start button.
  ui_->inputsRow->insertWidget(ui_->inputsRow->indexOf(ui_->开始搜索回测按钮),
                               NewLuckHelpLink(this, "搜索回测说明链接", true));
  // Beside each fold's listed formulas, its control group of random
  // formulas on the same hidden draws and the difference between the two.
  ui_->折列表->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  // AddFold finds these lines by index in this order: 0 is in-sample, 1 is out-of-sample, 2 is
  // chance level and 3 is random formulas. Adding or reordering a line means changing those
  // indices.
  foldChart_ = PlaceLineChart(*ui_->搜索回测图区, QStringLiteral("搜索回测图"), tr("折"));
  AddLine(*foldChart_, tr("样本内"), QColor(230, 140, 20));
  AddLine(*foldChart_, tr("样本外"), QColor(200, 30, 30));
  AddLine(*foldChart_, tr("机会水平"), QColor(40, 90, 200));
  AddLine(*foldChart_, tr("随机公式"), QColor(60, 160, 60));

  connect(ui_->开始搜索回测按钮, &QPushButton::clicked, this, &WalkForwardPart::StartOrStop);
}

WalkForwardPart::~WalkForwardPart() {
  // The road ends its job before the part's members go.
  road_.reset();
}

void WalkForwardPart::Clear() {
  // Cancelling the road also stops a running walk-forward, through the stop_callback that Start
  // installs inside the job.
  road_->Cancel();
  sampler_->Stop();
  ShowRunning(false);
  ClearLines(*foldChart_);
  ui_->搜索回测结果标签->clear();
  ui_->折列表->setRowCount(0);
}

void WalkForwardPart::StartOrStop() {
  if (running_) {
    // The run ends after the fold's search sees the request; the folds
    // done stay on the page.
    if (stop_) stop_->request_stop();
    // The button stays disabled until End or the failure handler calls ShowRunning, which enables
    // it again. A second click therefore cannot reach Start while the worker is still finishing.
    ui_->开始搜索回测按钮->setEnabled(false);
    return;
  }
  Start();
}

void WalkForwardPart::Start() {
  WalkForwardOptions options;
  // Each box's range; the first box outside its range is named with it.
  struct BoxRange {
    QLineEdit* box;
    QString name;
    long long least, most;
  };
  const BoxRange ranges[] = {{ui_->回测保留期数编辑框, tr("保留期数"), 1, 100000},
                             {ui_->回测折数编辑框, tr("折数"), 1, 100000},
                             {ui_->每折公式数编辑框, tr("每折公式数"), 1, 100000},
                             {ui_->回测种子编辑框, tr("种子"), 0, 0xFFFFFFFFLL},
                             {ui_->每折候选上限编辑框, tr("每折候选上限"), 1, 1'000'000'000'000LL}};
  long long read[std::size(ranges)] = {};
  QString problem;
  for (std::size_t i = 0; i < std::size(ranges) && problem.isEmpty(); ++i) {
    const BoxRange& range = ranges[i];
    if (const auto value = WholeNumberIn(*range.box, range.least, range.most)) {
      read[i] = *value;
    } else {
      problem = WholeRangeMessage(range.name, range.least, range.most);
    }
  }
  const DrawSnapshot draws = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  const SearchSettingsValues values = searchSettings_->Values();
  // The draw check runs only after every box passed, so a box message always comes before this
  // one.
  if (problem.isEmpty() && (!draws || draws->empty() || !table)) problem = tr("开奖记录不足，无法回测");
  if (problem.isEmpty()) {
    // Each read[i] belongs to ranges[i], so the order of the ranges array fixes which option gets
    // which value.
    options.holdout = static_cast<int>(read[0]);
    options.folds = static_cast<int>(read[1]);
    options.formulas = static_cast<std::size_t>(read[2]);
    options.seed = static_cast<std::uint32_t>(read[3]);
    options.candidateCap = static_cast<std::uint64_t>(read[4]);
    options.threads = threads_;
    options.lowerWorkerPriority = true;
    if (const auto walkProblem = WalkForwardProblem(draws->size(), values, options))
      problem = tr("搜索回测设置有误：%1").arg(Text(*walkProblem));
  }
  if (!problem.isEmpty()) {
    ui::ShowInfoMessage(this, problem);
    return;
  }

  ui_->折列表->setRowCount(0);
  ClearLines(*foldChart_);
  plannedFolds_ = options.folds;
  ui_->搜索回测结果标签->setText(tr("搜索回测中..."));
  // A new stop_source for each run means a stop requested for an earlier run cannot end this one.
  stop_ = std::make_shared<std::stop_source>();
  ShowRunning(true);
  sampler_->Start();

  WorkerRoad* road = road_.get();
  auto progress = progress_;
  // The worker works on these local copies and on the snapshots, not on the members, so a later
  // Start replacing stop_ cannot affect a running job.
  auto stop = stop_;
  road_->Start(
      [=, this](std::stop_token roadStop, RoadTicket ticket) {
        // The road's own cancel (a load, the page going) stops the run as
        // the stop button does.
        std::stop_callback cancel(roadStop, [stop] { stop->request_stop(); });
        WalkForwardCallbacks callbacks;
        callbacks.onProgress = [progress](int fold, std::uint64_t verified) { progress->Put({fold, verified}); };
        callbacks.onFold = [this, road, ticket](const WalkForwardFold& fold) {
          road->Post(ticket, [this, fold] { AddFold(fold); });
        };
        // The result is held by a shared_ptr so the lambda given to Finish can carry it to End on
        // the window thread.
        auto result = std::make_shared<const WalkForwardResult>(RunWalkForward(draws, table, values, options,
                                                                               stop->get_token(), callbacks));
        road->Finish(ticket, [this, result] { End(result); });
      },
      [this](const std::string& failure) {
        sampler_->Stop();
        ShowRunning(false);
        ui_->搜索回测结果标签->setText(tr("搜索回测失败：%1").arg(Text(failure)));
        emit statusChanged(ui_->搜索回测结果标签->text());
      });
}

void WalkForwardPart::AddFold(const WalkForwardFold& fold) {
  QTableWidget* list = ui_->折列表;
  const int row = list->rowCount();
  list->insertRow(row);
  const BacktestSummary& out = fold.outOfSample;
  // There is one cell per column, in column order. A skipped fold shows its reason in the third
  // cell and leaves the next six empty. The difference is printed with its sign, so 2.5 becomes
  // "+2.50" and -0.3 becomes "-0.30".
  const QString cells[] = {QString::number(fold.fold),
                           Text(fold.cutPeriod),
                           fold.skipped ? tr("跳过：%1").arg(Text(*fold.skipped)) : QString::number(fold.listed.size()),
                           fold.skipped ? QString() : PercentText(fold.inSample),
                           fold.skipped ? QString() : PercentText(out.accuracy),
                           fold.skipped ? QString() : PercentText(out.chance),
                           fold.skipped ? QString() : QString::number(out.hits),
                           fold.skipped ? QString() : QString::number(out.misses),
                           fold.skipped ? QString() : PercentText(fold.controlOutOfSample.accuracy),
                           fold.difference ? QString::asprintf("%+.2f", *fold.difference) : QString()};
  static_assert(std::size(cells) == 10, "one cell per column of 折列表");
  for (int column = 0; column < list->columnCount(); ++column)
    list->setItem(row, column, new QTableWidgetItem(cells[column]));
  // A skipped fold, or one that listed no formulas, gets a table row but no chart point, so the
  // lines pass over that fold's number.
  if (fold.skipped || fold.listed.empty()) return;
  LineOf(*foldChart_, 0).append(fold.fold, *fold.inSample);
  if (out.accuracy) LineOf(*foldChart_, 1).append(fold.fold, *out.accuracy);
  if (out.chance) LineOf(*foldChart_, 2).append(fold.fold, *out.chance);
  if (fold.controlOutOfSample.accuracy) LineOf(*foldChart_, 3).append(fold.fold, *fold.controlOutOfSample.accuracy);
  // The axis is fixed to the planned fold count rather than the latest fold. With 5 planned folds,
  // the axis already reaches 5 after fold 2.
  ShowAxisNumbers(*foldChart_, plannedFolds_);
}

void WalkForwardPart::End(std::shared_ptr<const WalkForwardResult> result) {
  sampler_->Stop();
  ShowRunning(false);
  const BacktestSummary& total = result->total;
  // The prefix reads "stopped, completed" only when the run was stopped. The final three-argument
  // arg fills %6, %7 and %8 in one pass, so percent or verdict text containing "%" is not
  // substituted again.
  ui_->搜索回测结果标签->setText(tr("%1%2 折，%3 个公式：样本外对 %4 期，错 %5 期，准确率 %6；机会水平 %7；%8")
                                     .arg(result->stopped ? tr("已停止，已完成 ") : QString())
                                     .arg(result->foldsDone)
                                     .arg(result->listed)
                                     .arg(total.hits)
                                     .arg(total.misses)
                                     .arg(PercentText(total.accuracy), PercentText(total.chance),
                                          Text(WalkForwardVerdictText(*result))));
  emit statusChanged(tr("搜索回测：%1").arg(ui_->搜索回测结果标签->text()));
}

void WalkForwardPart::ShowRunning(bool running) {
  running_ = running;
  // Enabling the button here undoes the disabling done by StartOrStop when stop was pressed.
  ui_->开始搜索回测按钮->setEnabled(true);
  ui_->开始搜索回测按钮->setText(running ? tr("停止搜索回测") : tr("开始搜索回测"));
}

void WalkForwardPart::SampleProgress() {
  // Take gives nothing when no new progress has arrived since the last sample, and then no status
  // is emitted.
  if (const auto progress = progress_->Take()) {
    emit statusChanged(tr("搜索回测：第 %1 折，已验证 %2 个公式").arg(progress->first).arg(progress->second));
  }
}

}  // namespace stellix

#include "stats/windows/BacktestPage.h"
#include "stats/windows/LuckHelp.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <stop_token>

#include "search/FormulaVerification.h"
#include "stats/windows/BacktestPeriodModel.h"
#include "ui/ChartAxes.h"
#include "ui/FormulaBox.h"
#include "ui/InfoMessage.h"
#include "ui/FileWrite.h"
#include "ui/WorkerRoad.h"

namespace stellix {

namespace {

// How often the status bar reads the walk-forward's progress.
constexpr int kSampleIntervalMs = 200;

// The kind box's items, in PredictKind order.
const char* const kKindItems[] = {"特码", "生肖", "头", "尾", "波色"};

// A whole number typed into a box, or nothing when the text is no number.
std::optional<long long> WholeNumber(const QLineEdit& box) {
  bool ok = false;
  const long long value = box.text().trimmed().toLongLong(&ok);
  return ok ? std::optional<long long>(value) : std::nullopt;
}

// A whole number from `least` to `most` typed into a box, or nothing.
std::optional<long long> WholeNumberIn(const QLineEdit& box, long long least, long long most) {
  const std::optional<long long> value = WholeNumber(box);
  return value && *value >= least && *value <= most ? value : std::nullopt;
}

// Refuses a box that holds no whole number from `least` to `most`, naming
// both ends: a value past the largest is whole all the same, and the
// player needs to know how far the box goes.
QString WholeRangeMessage(const QString& name, long long least, long long most) {
  return QStringLiteral("%1须为 %2 到 %3 的整数").arg(name).arg(least).arg(most);
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* NumberBox(const QString& name, const QString& text, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setMaximumWidth(90);
  return box;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// An empty line chart shows no numbers on its axes: Qt's value axis would
// label its default range 0..1 as "0 0 0 0 1".
void HideAxisNumbers(QChart* chart) {
  for (QAbstractAxis* axis : chart->axes()) ui::HideNumbers(*static_cast<QValueAxis*>(axis));
}

// A line chart with points: periods or folds in whole numbers from 1 to
// `last` below, the percent from 0 to 100 beside.
void ShowAxisNumbers(QChart* chart, int last) {
  ui::ShowWholeNumbers(*static_cast<QValueAxis*>(chart->axes(Qt::Horizontal).first()), last, 1);
  ui::ShowWholeNumbers(*static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first()), 100);
}

// A line chart with a value axis below (periods or folds) and a percent
// axis, empty.
QChart* LineChart(QChartView* view, const QString& xTitle) {
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* x = new QValueAxis(chart);
  x->setTitleText(xTitle);
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis(chart);
  y->setRange(0, 100);
  y->setTitleText(QStringLiteral("%"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  HideAxisNumbers(chart);
  view->setChart(chart);
  view->setRenderHint(QPainter::Antialiasing);
  return chart;
}

QLineSeries* AddSeries(QChart* chart, const QString& name, const QColor& colour) {
  auto* series = new QLineSeries(chart);
  series->setName(name);
  series->setColor(colour);
  chart->addSeries(series);
  for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
  return series;
}

// Empties a line chart: no points and no numbers on its axes.
void ClearSeries(QChart* chart) {
  for (QAbstractSeries* series : chart->series()) static_cast<QLineSeries*>(series)->clear();
  HideAxisNumbers(chart);
}

QString Percent(const std::optional<float>& accuracy) {
  return accuracy ? Text(AccuracyText(*accuracy)) + QStringLiteral("%") : QStringLiteral("-");
}

QString Percent(const std::optional<double>& figure) {
  return figure ? Text(BacktestFigureText(*figure)) + QStringLiteral("%") : QStringLiteral("-");
}

}  // namespace

BacktestPage::BacktestPage(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings,
                           std::function<QString()> currentFormula, QWidget* parent)
    : QWidget(parent),
      history_(history),
      searchSettings_(std::move(searchSettings)),
      currentFormula_(std::move(currentFormula)),
      backtestRoad_(std::make_unique<WorkerRoad>(this)),
      walkRoad_(std::make_unique<WorkerRoad>(this)),
      progress_(std::make_shared<ProgressSlot<std::pair<int, std::uint64_t>>>()),
      sampler_(std::make_unique<SampleTimer>(this, kSampleIntervalMs, [this] { SampleProgress(); })) {
  parts_ = new QTabWidget(this);
  parts_->setObjectName(QStringLiteral("回测选择夹"));
  parts_->addTab(BuildFormulaPart(), QStringLiteral("公式回测"));
  parts_->addTab(BuildWalkForwardPart(), QStringLiteral("搜索回测"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(parts_);
  ShowDefaultCount();
}

BacktestPage::~BacktestPage() {
  // The roads end their jobs before the page's members go.
  walkRoad_.reset();
  backtestRoad_.reset();
}

QWidget* BacktestPage::BuildFormulaPart() {
  auto* part = new QWidget(this);
  part->setObjectName(QStringLiteral("公式回测页"));
  formulaBox_ = new QLineEdit(part);
  formulaBox_->setObjectName(QStringLiteral("回测公式编辑框"));
  ui::HoldWholeFormulas(formulaBox_);
  kindBox_ = new QComboBox(part);
  kindBox_->setObjectName(QStringLiteral("回测类别组合框"));
  for (const char* item : kKindItems) kindBox_->addItem(QString::fromUtf8(item));
  countBox_ = NumberBox(QStringLiteral("回测参考数编辑框"), QString(), part);
  rangeBox_ = NumberBox(QStringLiteral("回测范围编辑框"), QString(), part);
  rangeBox_->setPlaceholderText(QStringLiteral("全部"));
  windowBox_ = NumberBox(QStringLiteral("回测滚动期数编辑框"), QStringLiteral("20"), part);
  startBacktest_ = Button(QStringLiteral("开始公式回测按钮"), QStringLiteral("开始回测"), part);
  exportCsv_ = Button(QStringLiteral("导出回测按钮"), QStringLiteral("导出CSV"), part);
  exportCsv_->setEnabled(false);
  backtestSummary_ = new QLabel(part);
  backtestSummary_->setObjectName(QStringLiteral("公式回测结果标签"));
  backtestSummary_->setWordWrap(true);

  auto* formulaRow = new QHBoxLayout;
  formulaRow->addWidget(new QLabel(QStringLiteral("公式"), part));
  formulaRow->addWidget(formulaBox_, 1);
  formulaRow->addWidget(new QLabel(QStringLiteral("类别"), part));
  formulaRow->addWidget(kindBox_);
  formulaRow->addWidget(new QLabel(QStringLiteral("参考数"), part));
  formulaRow->addWidget(countBox_);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(new QLabel(QStringLiteral("最新期数（留空为全部）"), part));
  rangeRow->addWidget(rangeBox_);
  rangeRow->addWidget(new QLabel(QStringLiteral("滚动期数"), part));
  rangeRow->addWidget(windowBox_);
  rangeRow->addStretch(1);
  rangeRow->addWidget(startBacktest_);
  rangeRow->addWidget(exportCsv_);

  auto* chartView = new QChartView(part);
  chartView->setObjectName(QStringLiteral("公式回测图"));
  rollingChart_ = LineChart(chartView, QStringLiteral("验证期"));
  AddSeries(rollingChart_, QStringLiteral("滚动准确率"), QColor(200, 30, 30));
  AddSeries(rollingChart_, QStringLiteral("滚动机会水平"), QColor(40, 90, 200));

  periods_ = new BacktestPeriodModel(part);
  periodGrid_ = new QTableView(part);
  periodGrid_->setObjectName(QStringLiteral("公式回测表格"));
  periodGrid_->setModel(periods_);
  periodGrid_->verticalHeader()->setVisible(false);
  periodGrid_->verticalHeader()->setDefaultSectionSize(20);
  periodGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  periodGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  auto* results = new QHBoxLayout;
  results->addWidget(chartView, 1);
  results->addWidget(periodGrid_, 1);
  auto* layout = new QVBoxLayout(part);
  layout->addLayout(formulaRow);
  layout->addLayout(rangeRow);
  layout->addWidget(backtestSummary_);
  layout->addLayout(results, 1);

  connect(kindBox_, &QComboBox::activated, this, [this] { ShowDefaultCount(); });
  connect(startBacktest_, &QPushButton::clicked, this, &BacktestPage::StartFormulaBacktest);
  connect(formulaBox_, &QLineEdit::returnPressed, this, &BacktestPage::StartFormulaBacktest);
  connect(exportCsv_, &QPushButton::clicked, this, &BacktestPage::ExportCsv);
  return part;
}

QWidget* BacktestPage::BuildWalkForwardPart() {
  auto* part = new QWidget(this);
  part->setObjectName(QStringLiteral("搜索回测页"));
  holdoutBox_ = NumberBox(QStringLiteral("回测保留期数编辑框"), QStringLiteral("10"), part);
  foldsBox_ = NumberBox(QStringLiteral("回测折数编辑框"), QStringLiteral("20"), part);
  formulasBox_ = NumberBox(QStringLiteral("每折公式数编辑框"), QStringLiteral("28"), part);
  seedBox_ = NumberBox(QStringLiteral("回测种子编辑框"), QStringLiteral("1"), part);
  capBox_ = NumberBox(QStringLiteral("每折候选上限编辑框"), QStringLiteral("2000000"), part);
  startWalk_ = Button(QStringLiteral("开始搜索回测按钮"), QStringLiteral("开始搜索回测"), part);
  walkSummary_ = new QLabel(QStringLiteral("用“自定义搜索”页的类别、参考数、期数、准确率和连对连错设置"), part);
  walkSummary_->setObjectName(QStringLiteral("搜索回测结果标签"));
  walkSummary_->setWordWrap(true);

  auto* inputs = new QHBoxLayout;
  const std::pair<const char*, QLineEdit*> boxes[] = {{"保留期数 K", holdoutBox_},
                                                      {"折数 F", foldsBox_},
                                                      {"每折公式 L", formulasBox_},
                                                      {"种子", seedBox_},
                                                      {"每折候选上限", capBox_}};
  for (const auto& [caption, box] : boxes) {
    inputs->addWidget(new QLabel(QString::fromUtf8(caption), part));
    inputs->addWidget(box);
  }
  inputs->addStretch(1);
  inputs->addWidget(NewLuckHelpLink(part, "搜索回测说明链接", true));
  inputs->addWidget(startWalk_);

  // Beside each fold's listed formulas, its control group of random
  // formulas on the same hidden draws and the difference between the two.
  foldList_ = new QTableWidget(0, 10, part);
  foldList_->setObjectName(QStringLiteral("折列表"));
  foldList_->setHorizontalHeaderLabels({QStringLiteral("折"), QStringLiteral("截止期"), QStringLiteral("公式数"),
                                        QStringLiteral("样本内"), QStringLiteral("样本外"), QStringLiteral("机会水平"),
                                        QStringLiteral("对"), QStringLiteral("错"), QStringLiteral("随机公式"),
                                        QStringLiteral("列出减随机")});
  foldList_->verticalHeader()->setVisible(false);
  foldList_->verticalHeader()->setDefaultSectionSize(20);
  foldList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  foldList_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* chartView = new QChartView(part);
  chartView->setObjectName(QStringLiteral("搜索回测图"));
  foldChart_ = LineChart(chartView, QStringLiteral("折"));
  AddSeries(foldChart_, QStringLiteral("样本内"), QColor(230, 140, 20));
  AddSeries(foldChart_, QStringLiteral("样本外"), QColor(200, 30, 30));
  AddSeries(foldChart_, QStringLiteral("机会水平"), QColor(40, 90, 200));
  AddSeries(foldChart_, QStringLiteral("随机公式"), QColor(60, 160, 60));

  auto* results = new QHBoxLayout;
  results->addWidget(foldList_, 3);
  results->addWidget(chartView, 2);
  auto* layout = new QVBoxLayout(part);
  layout->addLayout(inputs);
  layout->addWidget(walkSummary_);
  layout->addLayout(results, 1);

  connect(startWalk_, &QPushButton::clicked, this, &BacktestPage::StartOrStopWalkForward);
  return part;
}

void BacktestPage::ShowDefaultCount() {
  const auto kind = static_cast<PredictKind>(kindBox_->currentIndex());
  countBox_->setText(Text(searchSettings_->Values().ReferenceCountText(kind)));
}

void BacktestPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  if (currentFormula_) formulaBox_->setText(currentFormula_());
}

void BacktestPage::BacktestFormula(const QString& formula, PredictKind kind, const QString& count) {
  parts_->setCurrentIndex(0);
  formulaBox_->setText(formula);
  kindBox_->setCurrentIndex(static_cast<int>(kind));
  countBox_->setText(count);
  StartFormulaBacktest();
}

void BacktestPage::DrawsChanged() {
  backtestRoad_->Cancel();
  walkRoad_->Cancel();
  sampler_->Stop();
  ShowWalkForwardRunning(false);
  shown_.reset();
  periods_->SetResult(nullptr);
  ClearSeries(rollingChart_);
  ClearSeries(foldChart_);
  backtestSummary_->clear();
  walkSummary_->clear();
  foldList_->setRowCount(0);
  folds_.clear();
  exportCsv_->setEnabled(false);
  emit statusChanged(QString());
}

void BacktestPage::StartFormulaBacktest() {
  const ui::BoxFormula typed = ui::ReadFormulaBox(*formulaBox_);
  const std::string& formula = typed.formula;
  const auto kind = static_cast<PredictKind>(kindBox_->currentIndex());
  constexpr long long kMostCount = 10000, kMostWindow = 100000, kLeastRange = 3, kMostRange = 1000000;
  const std::optional<long long> count = WholeNumberIn(*countBox_, 1, kMostCount);
  const std::optional<long long> window = WholeNumberIn(*windowBox_, 1, kMostWindow);
  const bool allDraws = rangeBox_->text().trimmed().isEmpty();
  const std::optional<long long> range = allDraws ? std::optional<long long>(0)
                                                  : WholeNumberIn(*rangeBox_, kLeastRange, kMostRange);
  const DrawSnapshot draws = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  QString problem;
  if (!typed.refusal.isEmpty()) {
    problem = typed.refusal;
  } else if (formula.empty()) {
    problem = QStringLiteral("请输入要回测的公式");
  } else if (formula.size() > kLongestBacktestFormula) {
    problem =
        QStringLiteral("公式太长：%1 字节，回测的公式最多 %2 字节").arg(formula.size()).arg(kLongestBacktestFormula);
  } else if (BacktestFormulaProblem(formula)) {
    problem = QStringLiteral("公式有误，无法回测");
  } else if (!count) {
    problem = WholeRangeMessage(QStringLiteral("参考数"), 1, kMostCount);
  } else if (!window) {
    problem = WholeRangeMessage(QStringLiteral("滚动期数"), 1, kMostWindow);
  } else if (!range) {
    problem = WholeRangeMessage(QStringLiteral("最新期数"), kLeastRange, kMostRange) +
              QStringLiteral("，或留空回测全部开奖记录");
  } else if (!draws || draws->size() < 3 || !table) {
    problem = QStringLiteral("开奖记录不足，无法回测");
  }
  if (!problem.isEmpty()) {
    ui::ShowInfoMessage(this, problem);
    return;
  }
  const int drawCount = allDraws ? static_cast<int>(draws->size()) : static_cast<int>(*range);
  const int countValue = static_cast<int>(*count);
  const int windowValue = static_cast<int>(*window);
  emit statusChanged(QStringLiteral("公式回测中..."));
  backtestRoad_->Run<std::shared_ptr<BacktestResult>>(
      [=](std::stop_token) {
        return std::make_shared<BacktestResult>(RunBacktest(formula, *draws, *table, kind, countValue, drawCount,
                                                            windowValue));
      },
      [this](std::shared_ptr<BacktestResult> result) { ShowBacktest(*result); },
      [this](const std::string& failure) {
        emit statusChanged(QStringLiteral("公式回测失败：%1").arg(Text(failure)));
      });
}

void BacktestPage::ShowBacktest(const BacktestResult& result) {
  shown_ = std::make_unique<BacktestResult>(result);
  periods_->SetResult(shown_.get());
  const BacktestSummary& s = shown_->summary;
  backtestSummary_->setText(QStringLiteral("验证 %1 期：对 %2 期，错 %3 期，准确率 %4；机会水平 %5（期望对 %6 期）；"
                                           "p 值 %7（纯靠运气至少对这么多期的概率）；最长连对 %8 期，最长连错 %9 期")
                                .arg(s.periods)
                                .arg(s.hits)
                                .arg(s.misses)
                                .arg(Percent(s.accuracy), Percent(s.chance), Text(BacktestFigureText(s.expectedHits)),
                                     Text(BacktestFigureText(s.pValue)))
                                .arg(s.longestHitRun)
                                .arg(s.longestMissRun));
  const QList<QAbstractSeries*> series = rollingChart_->series();
  QList<QPointF> accuracy, chance;
  for (std::size_t i = 0; i < shown_->periods.size(); ++i) {
    const BacktestPeriod& period = shown_->periods[i];
    if (!period.rollingAccuracy) continue;
    accuracy.append(QPointF(static_cast<double>(i + 1), *period.rollingAccuracy));
    chance.append(QPointF(static_cast<double>(i + 1), *period.rollingChance));
  }
  static_cast<QLineSeries*>(series[0])->replace(accuracy);
  static_cast<QLineSeries*>(series[1])->replace(chance);
  if (accuracy.isEmpty()) {
    HideAxisNumbers(rollingChart_);  // fewer periods than the rolling window: nothing to draw
  } else {
    ShowAxisNumbers(rollingChart_, s.periods);
  }
  exportCsv_->setEnabled(true);
  emit statusChanged(QStringLiteral("公式回测：%1 期，准确率 %2，机会水平 %3")
                         .arg(s.periods)
                         .arg(Percent(s.accuracy), Percent(s.chance)));
}

void BacktestPage::ExportCsv() {
  if (!shown_) return;
  ui::ExportCsvFile(this, QStringLiteral("导出回测"), QStringLiteral("回测.csv"), BacktestCsv(*shown_));
}

void BacktestPage::StartOrStopWalkForward() {
  if (walking_) {
    // The run ends after the fold's search sees the request; the folds
    // done stay on the page.
    if (walkStop_) walkStop_->request_stop();
    startWalk_->setEnabled(false);
    return;
  }
  StartWalkForward();
}

void BacktestPage::StartWalkForward() {
  WalkForwardOptions options;
  // Each box's range; the first box outside its range is named with it.
  struct BoxRange {
    QLineEdit* box;
    const char* name;
    long long least, most;
  };
  const BoxRange ranges[] = {{holdoutBox_, "保留期数", 1, 100000},
                             {foldsBox_, "折数", 1, 100000},
                             {formulasBox_, "每折公式数", 1, 100000},
                             {seedBox_, "种子", 0, 0xFFFFFFFFLL},
                             {capBox_, "每折候选上限", 1, 1'000'000'000'000LL}};
  long long read[std::size(ranges)] = {};
  QString problem;
  for (std::size_t i = 0; i < std::size(ranges) && problem.isEmpty(); ++i) {
    const BoxRange& range = ranges[i];
    if (const auto value = WholeNumberIn(*range.box, range.least, range.most)) {
      read[i] = *value;
    } else {
      problem = WholeRangeMessage(QString::fromUtf8(range.name), range.least, range.most);
    }
  }
  const DrawSnapshot draws = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  const SearchSettingsValues values = searchSettings_->Values();
  if (problem.isEmpty() && (!draws || draws->empty() || !table)) problem = QStringLiteral("开奖记录不足，无法回测");
  if (problem.isEmpty()) {
    options.holdout = static_cast<int>(read[0]);
    options.folds = static_cast<int>(read[1]);
    options.formulas = static_cast<std::size_t>(read[2]);
    options.seed = static_cast<std::uint32_t>(read[3]);
    options.candidateCap = static_cast<std::uint64_t>(read[4]);
    options.threads = threads_;
    options.lowerWorkerPriority = true;
    if (const auto walkProblem = WalkForwardProblem(draws->size(), values, options))
      problem = QStringLiteral("搜索回测设置有误：%1").arg(Text(*walkProblem));
  }
  if (!problem.isEmpty()) {
    ui::ShowInfoMessage(this, problem);
    return;
  }

  folds_.clear();
  foldList_->setRowCount(0);
  ClearSeries(foldChart_);
  walkFolds_ = options.folds;
  walkSummary_->setText(QStringLiteral("搜索回测中..."));
  walkStop_ = std::make_shared<std::stop_source>();
  ShowWalkForwardRunning(true);
  sampler_->Start();

  WorkerRoad* road = walkRoad_.get();
  auto progress = progress_;
  auto stop = walkStop_;
  walkRoad_->Start(
      [=, this](std::stop_token roadStop, RoadTicket ticket) {
        // The road's own cancel (a load, the page going) stops the run as
        // the stop button does.
        std::stop_callback cancel(roadStop, [stop] { stop->request_stop(); });
        WalkForwardCallbacks callbacks;
        callbacks.onProgress = [progress](int fold, std::uint64_t verified) { progress->Put({fold, verified}); };
        callbacks.onFold = [this, road, ticket](const WalkForwardFold& fold) {
          road->Post(ticket, [this, fold] { AddFold(fold); });
        };
        auto result = std::make_shared<WalkForwardResult>(RunWalkForward(draws, table, values, options,
                                                                         stop->get_token(), callbacks));
        road->Finish(ticket, [this, result] { EndWalkForward(*result); });
      },
      [this](const std::string& failure) {
        sampler_->Stop();
        ShowWalkForwardRunning(false);
        walkSummary_->setText(QStringLiteral("搜索回测失败：%1").arg(Text(failure)));
        emit statusChanged(walkSummary_->text());
      });
}

void BacktestPage::AddFold(const WalkForwardFold& fold) {
  folds_.push_back(fold);
  const int row = foldList_->rowCount();
  foldList_->insertRow(row);
  const BacktestSummary& out = fold.outOfSample;
  const QString cells[] = {QString::number(fold.fold),
                           Text(fold.cutPeriod),
                           fold.skipped ? QStringLiteral("跳过：%1").arg(Text(*fold.skipped))
                                        : QString::number(fold.listed.size()),
                           fold.skipped ? QString() : Percent(fold.inSample),
                           fold.skipped ? QString() : Percent(out.accuracy),
                           fold.skipped ? QString() : Percent(out.chance),
                           fold.skipped ? QString() : QString::number(out.hits),
                           fold.skipped ? QString() : QString::number(out.misses),
                           fold.skipped ? QString() : Percent(fold.controlOutOfSample.accuracy),
                           fold.difference ? QString::asprintf("%+.2f", *fold.difference) : QString()};
  for (int column = 0; column < 10; ++column) foldList_->setItem(row, column, new QTableWidgetItem(cells[column]));
  if (fold.skipped || fold.listed.empty()) return;
  const QList<QAbstractSeries*> series = foldChart_->series();
  static_cast<QLineSeries*>(series[0])->append(fold.fold, *fold.inSample);
  if (out.accuracy) static_cast<QLineSeries*>(series[1])->append(fold.fold, *out.accuracy);
  if (out.chance) static_cast<QLineSeries*>(series[2])->append(fold.fold, *out.chance);
  if (fold.controlOutOfSample.accuracy)
    static_cast<QLineSeries*>(series[3])->append(fold.fold, *fold.controlOutOfSample.accuracy);
  ShowAxisNumbers(foldChart_, walkFolds_);
}

void BacktestPage::EndWalkForward(const WalkForwardResult& result) {
  sampler_->Stop();
  ShowWalkForwardRunning(false);
  const BacktestSummary& total = result.total;
  walkSummary_->setText(QStringLiteral("%1%2 折，%3 个公式：样本外对 %4 期，错 %5 期，准确率 %6；机会水平 %7；%8")
                            .arg(result.stopped ? QStringLiteral("已停止，已完成 ") : QString())
                            .arg(result.foldsDone)
                            .arg(result.listed)
                            .arg(total.hits)
                            .arg(total.misses)
                            .arg(Percent(total.accuracy), Percent(total.chance), Text(WalkForwardVerdictText(result))));
  emit statusChanged(QStringLiteral("搜索回测：%1").arg(walkSummary_->text()));
}

void BacktestPage::ShowWalkForwardRunning(bool running) {
  walking_ = running;
  startWalk_->setEnabled(true);
  startWalk_->setText(running ? QStringLiteral("停止搜索回测") : QStringLiteral("开始搜索回测"));
}

void BacktestPage::SampleProgress() {
  if (const auto progress = progress_->Take()) {
    emit statusChanged(
        QStringLiteral("搜索回测：第 %1 折，已验证 %2 个公式").arg(progress->first).arg(progress->second));
  }
}

}  // namespace stellix

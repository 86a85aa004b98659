/*
 * Drives the formula back-test part. The constructor fills the kind combo, places the rolling
 * chart with its two lines and binds the period grid, then wires the combo, the start button,
 * Enter in the formula box and the export button. Start checks every box in a fixed order and
 * reports the first problem. If there is none, it reads the draw history and its attribute table
 * and hands RunBacktest to the worker road. The road's success callback, Show, fills the grid, the
 * summary label and both chart lines. Clear cancels the road and empties all three, and ExportCsv
 * writes whatever result the grid holds.
 */
#include "stats/windows/FormulaBacktestPart.h"

#include <QChart>
#include <QHeaderView>
#include <QLineSeries>

#include <optional>

#include "draws/DrawHistory.h"
#include "search/SearchSettings.h"
#include "stats/windows/BacktestChart.h"
#include "stats/windows/BacktestFields.h"
#include "stats/windows/BacktestPeriodModel.h"
#include "ui/FileWrite.h"
#include "ui/FormulaBox.h"
#include "ui/InfoMessage.h"
#include "ui_FormulaBacktestPart.h"

namespace stellix {

namespace {

// Converts a UTF-8 view to QString by its explicit length, so the view need not end in a null
// character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FormulaBacktestPart::FormulaBacktestPart(DrawHistory& history, std::shared_ptr<SearchSettings> searchSettings,
                                         QWidget* parent)
    : QWidget(parent),
      history_(history),
      searchSettings_(std::move(searchSettings)),
      ui_(std::make_unique<Ui::FormulaBacktestPart>()) {
  ui_->setupUi(this);
  ui::HoldWholeFormulas(ui_->回测公式编辑框);
  // The combo rows are added in kPredictKindNames order, and Kind() relies on that order to map a
  // row back to a kind.
  for (const PredictKindNames& names : kPredictKindNames) ui_->回测类别组合框->addItem(Text(names.caption));

  rollingChart_ = PlaceLineChart(*ui_->公式回测图区, QStringLiteral("公式回测图"), tr("验证期"));
  AddLine(*rollingChart_, tr("滚动准确率"), QColor(200, 30, 30));
  AddLine(*rollingChart_, tr("滚动机会水平"), QColor(40, 90, 200));

  periods_ = new BacktestPeriodModel(this);
  QHeaderView* columns = ui_->公式回测表格->horizontalHeader();
  ui_->公式回测表格->setModel(periods_);
  columns->setSectionResizeMode(QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(1, QHeaderView::Stretch);  // the prediction

  // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so the count that
  // BacktestFormula sets is not overwritten by the default.
  connect(ui_->回测类别组合框, &QComboBox::activated, this, &FormulaBacktestPart::ShowDefaultCount);
  connect(ui_->开始公式回测按钮, &QPushButton::clicked, this, &FormulaBacktestPart::Start);
  connect(ui_->回测公式编辑框, &QLineEdit::returnPressed, this, &FormulaBacktestPart::Start);
  connect(ui_->导出回测按钮, &QPushButton::clicked, this, &FormulaBacktestPart::ExportCsv);
  // Fills the count box once for the kind the combo starts on.
  ShowDefaultCount();
}

// The road, a member, ends its job before the form goes.
FormulaBacktestPart::~FormulaBacktestPart() = default;

PredictKind FormulaBacktestPart::Kind() const {
  return kPredictKindNames[static_cast<std::size_t>(ui_->回测类别组合框->currentIndex())].kind;
}

void FormulaBacktestPart::ShowDefaultCount() {
  // The count text is read from the search settings each time, so a settings change shows on the
  // next kind choice.
  ui_->回测参考数编辑框->setText(Text(searchSettings_->Values().ReferenceCountText(Kind())));
}

void FormulaBacktestPart::ShowFormula(const QString& formula) { ui_->回测公式编辑框->setText(formula); }

void FormulaBacktestPart::BacktestFormula(const QString& formula, PredictKind kind, const QString& count) {
  ui_->回测公式编辑框->setText(formula);
  // Uses the kind's enum value as its combo row, so kPredictKindNames must list the kinds in enum
  // order for the right row to show.
  ui_->回测类别组合框->setCurrentIndex(static_cast<int>(kind));
  ui_->回测参考数编辑框->setText(count);
  // Start reads the boxes just filled, so this runs exactly as if the user had typed them and
  // pressed start.
  Start();
}

void FormulaBacktestPart::Clear() {
  // Cancels the road before the grid, chart and label are emptied.
  road_.Cancel();
  periods_->SetResult(nullptr);
  ClearLines(*rollingChart_);
  ui_->公式回测结果标签->clear();
  // The grid now holds no result, so export has nothing to write.
  ui_->导出回测按钮->setEnabled(false);
}

void FormulaBacktestPart::Start() {
  // ReadFormulaBox yields the formula text and a refusal message. A non-empty refusal wins over
  // every later check.
  const ui::BoxFormula typed = ui::ReadFormulaBox(*ui_->回测公式编辑框);
  const std::string& formula = typed.formula;
  const PredictKind kind = Kind();
  // Bounds of the boxes: the count is 1 to 10000, the rolling window is 1 to 100000 periods, and
  // the newest-N range is 3 to 1000000 draws.
  constexpr long long kMostCount = 10000, kMostWindow = 100000, kLeastRange = 3, kMostRange = 1000000;
  const std::optional<long long> count = WholeNumberIn(*ui_->回测参考数编辑框, 1, kMostCount);
  const std::optional<long long> window = WholeNumberIn(*ui_->回测滚动期数编辑框, 1, kMostWindow);
  // An empty range box means all draws. The range is then set to 0 only so that the optional holds
  // a value and the check below passes.
  const bool allDraws = ui_->回测范围编辑框->text().trimmed().isEmpty();
  const std::optional<long long> range = allDraws ? std::optional<long long>(0)
                                                  : WholeNumberIn(*ui_->回测范围编辑框, kLeastRange, kMostRange);
  // The snapshot and table are read here, on the window thread, and the job captures them by
  // value.
  const DrawSnapshot draws = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  QString problem;
  // Only the first problem found is shown. For example, an empty formula with a bad count reports
  // only the missing formula.
  if (!typed.refusal.isEmpty()) {
    problem = typed.refusal;
  } else if (formula.empty()) {
    problem = tr("请输入要回测的公式");
  } else if (formula.size() > kLongestBacktestFormula) {
    problem = tr("公式太长：%1 字节，回测的公式最多 %2 字节").arg(formula.size()).arg(kLongestBacktestFormula);
  } else if (BacktestFormulaProblem(formula)) {
    problem = tr("公式有误，无法回测");
  } else if (!count) {
    problem = WholeRangeMessage(tr("参考数"), 1, kMostCount);
  } else if (!window) {
    problem = WholeRangeMessage(tr("滚动期数"), 1, kMostWindow);
  } else if (!range) {
    problem = WholeRangeMessage(tr("最新期数"), kLeastRange, kMostRange) + tr("，或留空回测全部开奖记录");
  } else if (!draws || draws->size() < 3 || !table) {
    problem = tr("开奖记录不足，无法回测");
  }
  if (!problem.isEmpty()) {
    ui::ShowInfoMessage(this, problem);
    return;
  }
  // With a range of 50 and 1000 draws, drawCount is 50. A range larger than the history is passed
  // on unchanged.
  const int drawCount = allDraws ? static_cast<int>(draws->size()) : static_cast<int>(*range);
  // These casts fit in int because count and window were bounded to 10000 and 100000 above.
  const int countValue = static_cast<int>(*count);
  const int windowValue = static_cast<int>(*window);
  emit statusChanged(tr("公式回测中..."));
  // The job copies the formula, the draws, the table and the three numbers. The stop token is
  // never consulted, so RunBacktest is not interrupted from inside.
  road_.Run<std::shared_ptr<const BacktestResult>>(
      [=](std::stop_token) {
        return std::make_shared<const BacktestResult>(RunBacktest(formula, *draws, *table, kind, countValue, drawCount,
                                                                  windowValue));
      },
      [this](std::shared_ptr<const BacktestResult> result) { Show(std::move(result)); },
      [this](const std::string& failure) { emit statusChanged(tr("公式回测失败：%1").arg(Text(failure))); });
}

// Expects a non-null result; Start's job always builds one with make_shared.
void FormulaBacktestPart::Show(std::shared_ptr<const BacktestResult> result) {
  periods_->SetResult(result);
  const BacktestSummary& s = result->summary;
  // The multi-argument arg fills %4 to %7 in a single pass, so a percent text that holds a % sign
  // is not reread as a marker.
  ui_->公式回测结果标签->setText(tr("验证 %1 期：对 %2 期，错 %3 期，准确率 %4；机会水平 %5（期望对 %6 期）；"
                                    "p 值 %7（纯靠运气至少对这么多期的概率）；最长连对 %8 期，最长连错 %9 期")
                                     .arg(s.periods)
                                     .arg(s.hits)
                                     .arg(s.misses)
                                     .arg(PercentText(s.accuracy), PercentText(s.chance),
                                          Text(BacktestFigureText(s.expectedHits)), Text(BacktestFigureText(s.pValue)))
                                     .arg(s.longestHitRun)
                                     .arg(s.longestMissRun));
  // Points are numbered by period, starting at 1. Periods without a rolling accuracy are skipped,
  // so the lines begin at the first period that has one.
  QList<QPointF> accuracy, chance;
  for (std::size_t i = 0; i < result->periods.size(); ++i) {
    const BacktestPeriod& period = result->periods[i];
    if (!period.rollingAccuracy) continue;
    accuracy.append(QPointF(static_cast<double>(i + 1), *period.rollingAccuracy));
    // rollingChance is read whenever rollingAccuracy is present, so the two are expected to be set
    // together.
    chance.append(QPointF(static_cast<double>(i + 1), *period.rollingChance));
  }
  LineOf(*rollingChart_, 0).replace(accuracy);
  LineOf(*rollingChart_, 1).replace(chance);
  if (accuracy.isEmpty()) {
    HideAxisNumbers(*rollingChart_);  // fewer periods than the rolling window: nothing to draw
  } else {
    // The axis is given the total period count, not the number of points drawn.
    ShowAxisNumbers(*rollingChart_, s.periods);
  }
  ui_->导出回测按钮->setEnabled(true);
  emit statusChanged(
      tr("公式回测：%1 期，准确率 %2，机会水平 %3").arg(s.periods).arg(PercentText(s.accuracy), PercentText(s.chance)));
}

void FormulaBacktestPart::ExportCsv() {
  // Exports the result the grid holds, which comes from the last Show even if the boxes have
  // changed since.
  const BacktestResult* shown = periods_->result();
  if (shown == nullptr) return;
  ui::ExportCsvFile(this, tr("导出回测"), tr("回测.csv"), BacktestCsv(*shown));
}

}  // namespace stellix

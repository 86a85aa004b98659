#include "plans/windows/ChartPage.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include "draws/DrawHistory.h"
#include "plans/PlanList.h"
#include "plans/PlanSearchSettings.h"
#include "search/SearchSettings.h"
#include "ui/CellColoursDelegate.h"
#include "ui/FormulaBox.h"
#include "ui/InfoMessage.h"
#include "ui/PrintActions.h"
#include "plans/windows/PlanListModel.h"
#include "plans/windows/PlanManagerWindow.h"
#include "plans/windows/PlanSearchRunner.h"
#include "plans/windows/ChartPrint.h"
#include "plans/PlanText.h"
#include "plans/PlanVerification.h"
#include "plans/windows/VerificationGridModel.h"
#include "stats/windows/LuckHelp.h"
#include "ui/Utf8Text.h"
#include "ui_ChartPage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {
namespace {

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The pixel height a chart label is written in when its text fits.
constexpr const char* kFullPixels = "stellixFullPixels";

// Writes a chart label's text in its full height, or smaller when the text
// would not fit the label (twenty numbers in a face wider than the one the
// label was laid out for), so no line is cut off.
void SetChartText(QLabel* label, const std::string& text) {
  label->setText(ui::ShownText(ui::LinesText(text)));
  QFont font = label->font();
  const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
  for (int pixels = label->property(kFullPixels).toInt(); pixels >= 8; --pixels) {
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 1 << 20), flags, label->text());
    if (needed.height() <= label->height() && needed.width() <= label->width()) break;
  }
  label->setFont(font);
}

// How each label on the canvas is written: bold, in its face (empty: the
// default face) and pixel height, in its colour. The faces are the Windows
// names; the program's font substitution maps them to installed faces.
struct LabelStyle {
  QLabel* label;
  QColor colour;
  const char* face;
  int pixels;
  bool underline;
};

}  // namespace

ChartPage::ChartPage(ChartPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(sources), ui_(std::make_unique<Ui::ChartPage>()) {
  ui_->setupUi(this);
  ui::HoldWholeFormulas(ui_->公式编辑框1);
  SetUpChart();
  SetUpGrid();
  SetUpPlanList();
  SetUpSearch();
  SetUpPrinting();
}

ChartPage::~ChartPage() {
  // The runner waits for a running search before the widgets it writes go.
  delete search_;
}

void ChartPage::SetPlanSearchOptions(const PlanSearchOptions& options) { searchOptions_ = options; }

void ChartPage::SetUpChart() {
  const QColor green(0, 255, 0), white(255, 255, 255), cyan(0, 255, 255), yellow(255, 255, 0), red(255, 0, 0),
      blue(0, 0, 255), darkGreen(0, 128, 0);
  const LabelStyle styles[] = {
      {ui_->期号透明标签, green, "微软雅黑", 48, true}, {ui_->彩种透明标签, white, "幼圆", 16, false},
      {ui_->开奖号透明标签, cyan, "楷体", 19, false},   {ui_->两头透明标签, yellow, "", 24, false},
      {ui_->波1透明标签, blue, "黑体", 32, false},      {ui_->波2透明标签, blue, "黑体", 32, false},
      {ui_->肖2透明标签, white, "隶书", 56, false},     {ui_->肖1透明标签, white, "隶书", 56, false},
      {ui_->肖3透明标签, white, "隶书", 56, false},     {ui_->透明标签1, red, "隶书", 24, false},
      {ui_->特码号透明标签, yellow, "", 20, false},     {ui_->透明标签4, darkGreen, "微软雅黑", 56, false},
  };
  for (const LabelStyle& style : styles) {
    QFont font = style.label->font();
    if (*style.face) font.setFamily(QString::fromUtf8(style.face));
    font.setPixelSize(style.pixels);
    font.setBold(true);
    font.setUnderline(style.underline);
    style.label->setFont(font);
    style.label->setProperty(kFullPixels, style.pixels);
    SetTextColour(style.label, style.colour);
  }
  // Twenty numbers do not fit one line of the label.
  ui_->特码号透明标签->setWordWrap(true);
  ClearChartLabels();
}

void ChartPage::SetUpGrid() {
  model_ = new VerificationGridModel(this);
  QTableView* grid = ui_->验证高级表格;
  grid->setModel(model_);
  grid->setItemDelegate(new ui::CellColoursDelegate(grid));
  QFont cellFont = grid->font();
  // Small enough for "Stellix" over two 26-pixel cells and a period in 60.
  cellFont.setPixelSize(11);
  grid->setFont(cellFont);
  grid->setTextElideMode(Qt::ElideNone);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setMinimumSectionSize(0);
  // 开奖期号 60, 特码 46, the five marks share the rest of the grid's width,
  // 算出号 is hidden.
  grid->setColumnWidth(0, 60);
  grid->setColumnWidth(1, 46);
  for (int column = 2; column <= 6; ++column) grid->setColumnWidth(column, 26);
  grid->setColumnWidth(kPredictionsColumn, 0);
  grid->setColumnHidden(kPredictionsColumn, true);
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!settingCurrentCell_ && current.isValid()) ShowRow(current.row() + 1);
  });
}

void ChartPage::SetUpPlanList() {
  QTreeView* list = ui_->方案列表;
  plans_ = new PlanListModel(sources_.plans, this);
  list->setModel(plans_);
  list->header()->setStretchLastSection(false);
  list->setColumnWidth(PlanListModel::kName, 60);
  list->setColumnWidth(PlanListModel::kText, 180);
  list->viewport()->installEventFilter(this);
  connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) OnPlanSelected();
  });
}

void ChartPage::SetUpSearch() {
  ShowPlanSettings();
  connect(ui_->方案期编辑框, &QLineEdit::textEdited, this,
          [this](const QString& text) { sources_.planSettings.SetPeriodCount(text.toStdString()); });
  connect(ui_->找方案准确率, &QLineEdit::textEdited, this,
          [this](const QString& text) { sources_.planSettings.SetMinimumAccuracy(text.toStdString()); });

  search_ = new PlanSearchRunner(sources_.planSearch, this);
  connect(ui_->重新搜索方案, &QPushButton::clicked, this, &ChartPage::OnSearchButton);
  connect(search_, &PlanSearchRunner::candidateShown, this, [this](const QString& formula, const QString& accuracy) {
    ui_->公式编辑框1->setText(formula);
    ui_->公式编辑框1->setCursorPosition(0);
    ui_->准确标签1->setText(accuracy);
  });
  connect(search_, &PlanSearchRunner::planAdded, this, &ChartPage::SyncPlanItems);
  connect(search_, &PlanSearchRunner::statusChanged, this, &ChartPage::statusChanged);
  // Under the verification table: what the plan's accuracy, chance level and
  // p-value in the status line mean.
  NewLuckHelpLink(ui_->分组框5, "方案数字说明链接")->setGeometry(8, 528, 200, 16);
  connect(search_, &PlanSearchRunner::ended, this, [this] {
    SyncPlanItems();
    ShowSearchCaption();
  });
}

void ChartPage::SetUpPrinting() {
  connect(ui_->泄漏图打印按钮, &QPushButton::clicked, this, &ChartPage::Print);
  connect(ui_->泄漏图导出PDF按钮, &QPushButton::clicked, this, &ChartPage::ExportPdf);
  ui::NewPdfOrientationBox(ui_->分组框5, QStringLiteral("泄漏图PDF方向组合框"))->setGeometry(176, 20, 88, 26);
}

void ChartPage::Print() {
  ui::ShowPrintPreview(this,
                       [this] { return ChartDocument(*ui_->画板1, *ui_->验证高级表格, ui_->彩种透明标签->text()); });
}

void ChartPage::ExportPdf() {
  ui::ExportPdfOrSay(this, tr("泄漏图.pdf"), ChartDocument(*ui_->画板1, *ui_->验证高级表格, ui_->彩种透明标签->text()));
}

void ChartPage::SetKindCaption(const QString& kindText) { SetChartText(ui_->彩种透明标签, kindText.toStdString()); }

void ChartPage::ClearChartLabels() {
  for (QLabel* label : {ui_->开奖号透明标签, ui_->期号透明标签, ui_->特码号透明标签, ui_->两头透明标签,
                        ui_->肖1透明标签, ui_->肖2透明标签, ui_->肖3透明标签, ui_->波1透明标签, ui_->波2透明标签})
    label->clear();
}

void ChartPage::ReloadPlans() {
  QTreeView* list = ui_->方案列表;
  {
    const QSignalBlocker quiet(list->selectionModel());
    plans_->Reload();
  }
  const bool ready = sources_.plans.Ready();
  list->setEnabled(ready);
  ui_->重新搜索方案->setEnabled(ready);
}

void ChartPage::BeginKind() {
  verifications_.Cancel();  // a verification still on its way belongs to the old kind
  model_->SetVerification(nullptr);
  ClearChartLabels();
  ui_->公式编辑框1->clear();
  ui_->准确标签1->clear();
  ReloadPlans();
}

void ChartPage::SyncPlanItems() {
  const QSignalBlocker quiet(ui_->方案列表->selectionModel());
  plans_->Refresh();
}

void ChartPage::SelectPlan(int index) {
  QTreeView* list = ui_->方案列表;
  const QSignalBlocker quiet(list->selectionModel());
  const QModelIndex item = plans_->index(index, PlanListModel::kName);
  if (item.isValid()) {
    list->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    list->selectionModel()->clear();
  }
}

void ChartPage::OnPlanSelected() {
  const QModelIndex current = ui_->方案列表->currentIndex();
  if (!current.isValid()) return;
  const DrawSnapshot draws = sources_.history.Snapshot();
  if (!draws || draws->size() < kLeastDrawsToVerifyPlan) return;
  const std::string planText = plans_->PlanText(current.row());
  ui_->公式编辑框1->setText(QString::fromStdString(planText));
  ui_->公式编辑框1->setCursorPosition(0);
  if (planText.empty()) return;

  ui_->验证高级表格->hide();  // 标签10 "方案验证中......" shows through
  if (!ParsePlanText(planText)) {
    // A text that is no plan leaves the grid as it was; the chart is shown
    // from it all the same. A verification still on its way is dropped.
    verifications_.Cancel();
    ShowVerification(nullptr);
    return;
  }
  const PeriodCount clamped = sources_.searchSettings.ClampPeriodCount(draws->size());
  if (clamped.rewritten) emit searchPeriodBoxRewritten(QString::fromStdString(clamped.text));
  // 5 × P predictions: well under a millisecond at P 20 or 100, but several
  // when P covers the whole history, so they run on the road's worker; only
  // the last selection's result is shown.
  using Shown = std::shared_ptr<const PlanVerification>;
  verifications_.Run<Shown>(
      [draws, table = sources_.history.CurrentTable(), planText,
       periods = sources_.planSettings.Read().periods](std::stop_token) -> Shown {
        std::optional<PlanVerification> verification = VerifyPlan(draws, table, planText, periods);
        if (!verification) return nullptr;
        return std::make_shared<const PlanVerification>(std::move(*verification));
      },
      [this](Shown shown) { ShowVerification(std::move(shown)); });
}

void ChartPage::ShowVerification(std::shared_ptr<const PlanVerification> verification) {
  if (verification) {
    // The plan's accuracy is never shown without its chance level.
    emit statusChanged(QString::fromStdString(stellix::PlanAccuracyText(*verification)));
    model_->SetVerification(std::move(verification));
  }
  QTableView* grid = ui_->验证高级表格;
  settingCurrentCell_ = true;
  grid->setCurrentIndex(model_->index(0, 1));
  settingCurrentCell_ = false;
  ShowRow(1);
  grid->show();
}

void ChartPage::ShowRow(int gridRow) {
  const std::shared_ptr<const PlanVerification>& verification = model_->Verification();
  if (!verification) return;
  const std::optional<PlanChart> chart = ShowPlanRow(*verification, gridRow);
  if (!chart) return;
  SetChartText(ui_->期号透明标签, chart->periodLabel);
  if (!chart->texts) return;
  const PlanChartTexts& texts = *chart->texts;
  SetChartText(ui_->特码号透明标签, texts.specialNumbers);
  SetChartText(ui_->两头透明标签, texts.headsAndTails);
  SetChartText(ui_->肖1透明标签, texts.zodiacs123);
  SetChartText(ui_->肖2透明标签, texts.zodiac4);
  SetChartText(ui_->肖3透明标签, texts.zodiac5);
  SetChartText(ui_->波1透明标签, texts.wave1);
  SetChartText(ui_->波2透明标签, texts.wave2);
  SetTextColour(ui_->波1透明标签, ToQColor(texts.wave1Colour));
  SetTextColour(ui_->波2透明标签, ToQColor(texts.wave2Colour));
  SetChartText(ui_->开奖号透明标签, texts.drawLabel);
}

bool ChartPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->方案列表->viewport() && event->type() == QEvent::MouseButtonDblClick) OpenPlanManager();
  return QWidget::eventFilter(watched, event);
}

void ChartPage::OpenPlanManager() {
  // No list to change until the kind's plans have arrived.
  if (!sources_.plans.Ready()) return;
  QTreeView* list = ui_->方案列表;
  const QModelIndex current = list->currentIndex();
  const int selected = current.isValid() && list->selectionModel()->isRowSelected(current.row(), {}) ? current.row()
                                                                                                     : -1;
  auto* window = new PlanManagerWindow(sources_.plans, sources_.database, selected, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &PlanManagerWindow::planAdded, this, [this](int index) {
    SyncPlanItems();
    SelectPlan(index);
    OnPlanSelected();
  });
  connect(window, &PlanManagerWindow::planChanged, this, [this](int index) {
    SyncPlanItems();
    if (index >= 0) OnPlanSelected();
  });
  connect(window, &PlanManagerWindow::planDeleted, this, [this] {
    // The grid and the chart keep what they show; no item is current, so
    // the next one the user picks is verified.
    SyncPlanItems();
    SelectPlan(-1);
  });
  window->open();
}

void ChartPage::OnSearchButton() {
  if (search_->Running()) {
    search_->Stop();
  } else if (search_->Start(searchOptions_) == PlanSearchStart::TooManyPlans) {
    ui::ShowInfoMessage(this, QString::fromUtf8(kTooManyPlansMessage.data(),
                                                static_cast<qsizetype>(kTooManyPlansMessage.size())));
  }
  // Busy: a stopped search is still storing; a later click starts.
  ShowSearchCaption();
}

void ChartPage::ShowSearchCaption() {
  ui_->重新搜索方案->setText(search_->Running() ? kStopSearchCaption : kStartSearchCaption);
}

void ChartPage::ShowPlanSettings() {
  ui_->方案期编辑框->setText(QString::fromStdString(sources_.planSettings.PeriodCountText()));
  ui_->找方案准确率->setText(QString::fromStdString(sources_.planSettings.MinimumAccuracyText()));
}

QString ChartPage::PlanPeriodText() const { return ui_->方案期编辑框->text(); }
void ChartPage::SetPlanPeriodText(const QString& text) {
  sources_.planSettings.SetPeriodCount(text.toStdString());
  ShowPlanSettings();
}
QString ChartPage::PlanAccuracyText() const { return ui_->找方案准确率->text(); }
void ChartPage::SetPlanAccuracyText(const QString& text) {
  sources_.planSettings.SetMinimumAccuracy(text.toStdString());
  ShowPlanSettings();
}

}  // namespace stellix

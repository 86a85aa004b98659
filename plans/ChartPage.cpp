#include "plans/ChartPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QTreeWidgetItem>

#include "app/ProgramCore.h"
#include "ui/InfoMessage.h"
#include "plans/PlanManagerWindow.h"
#include "plans/PlanSearchRunner.h"
#include "plans/PlanText.h"
#include "plans/PlanVerification.h"
#include "plans/VerificationGridModel.h"
#include "ui_ChartPage.h"

namespace stellix {
namespace {

// The chart's label texts hold CR LF line breaks; a label breaks at LF.
QString ChartText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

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
  label->setText(ChartText(text));
  QFont font = label->font();
  const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
  for (int pixels = label->property(kFullPixels).toInt(); pixels >= 8; --pixels) {
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 1 << 20), flags, label->text());
    if (needed.height() <= label->height() && needed.width() <= label->width()) break;
  }
  label->setFont(font);
}

// Grid cells keep their own text and background colours when they are the
// current cell (the prediction row's green on orange, the marks' blue and
// red); the current cell gets a frame instead of the selection colour.
class CellColoursDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain(option);
    const bool selected = option.state & QStyle::State_Selected;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (selected) {
      painter->save();
      painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
      painter->restore();
    }
  }
};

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

ChartPage::ChartPage(ProgramCore& core, QWidget* parent)
    : QWidget(parent), core_(core), ui_(std::make_unique<Ui::ChartPage>()) {
  ui_->setupUi(this);
  SetUpChart();
  SetUpGrid();
  SetUpPlanList();
  SetUpSearch();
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
  grid->setItemDelegate(new CellColoursDelegate(grid));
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
  QTreeWidget* list = ui_->方案列表;
  list->header()->setStretchLastSection(false);
  list->setColumnWidth(0, 60);
  list->setColumnWidth(1, 180);
  list->viewport()->installEventFilter(this);
  connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (current) OnPlanSelected();
  });
}

void ChartPage::SetUpSearch() {
  ui_->方案期编辑框->setText(QString::fromStdString(core_.planSettings.PeriodCountText()));
  ui_->找方案准确率->setText(QString::fromStdString(core_.planSettings.MinimumAccuracyText()));
  connect(ui_->方案期编辑框, &QLineEdit::textChanged, this,
          [this](const QString& text) { core_.planSettings.SetPeriodCount(text.toStdString()); });
  connect(ui_->找方案准确率, &QLineEdit::textChanged, this,
          [this](const QString& text) { core_.planSettings.SetMinimumAccuracy(text.toStdString()); });

  search_ = new PlanSearchRunner(core_.planSearch, this);
  connect(ui_->重新搜索方案, &QPushButton::clicked, this, &ChartPage::OnSearchButton);
  connect(search_, &PlanSearchRunner::candidateShown, this, [this](const QString& formula, const QString& accuracy) {
    ui_->公式编辑框1->setText(formula);
    ui_->公式编辑框1->setCursorPosition(0);
    ui_->准确标签1->setText(accuracy);
  });
  connect(search_, &PlanSearchRunner::planAdded, this, &ChartPage::SyncPlanItems);
  connect(search_, &PlanSearchRunner::statusChanged, this, &ChartPage::statusChanged);
  connect(search_, &PlanSearchRunner::ended, this, [this] {
    SyncPlanItems();
    ui_->重新搜索方案->setText(kStartSearchCaption);
  });
}

void ChartPage::SetKindCaption(const QString& kindText) { SetChartText(ui_->彩种透明标签, kindText.toStdString()); }

void ChartPage::ClearChartLabels() {
  for (QLabel* label : {ui_->开奖号透明标签, ui_->期号透明标签, ui_->特码号透明标签, ui_->两头透明标签,
                        ui_->肖1透明标签, ui_->肖2透明标签, ui_->肖3透明标签, ui_->波1透明标签, ui_->波2透明标签})
    label->clear();
}

void ChartPage::ReloadPlans() {
  QTreeWidget* list = ui_->方案列表;
  {
    const QSignalBlocker quiet(list);
    list->clear();
  }
  SyncPlanItems();
  const bool ready = core_.plans.Ready();
  list->setEnabled(ready);
  ui_->重新搜索方案->setEnabled(ready);
}

void ChartPage::BeginKind() {
  ++selections_;  // a verification still on its way belongs to the old kind
  model_->SetVerification(nullptr);
  ClearChartLabels();
  ui_->公式编辑框1->clear();
  ui_->准确标签1->clear();
  ReloadPlans();
}

void ChartPage::SyncPlanItems() {
  QTreeWidget* list = ui_->方案列表;
  const QSignalBlocker quiet(list);
  const std::vector<PlanItem> items = core_.plans.Items();
  while (static_cast<std::size_t>(list->topLevelItemCount()) > items.size())
    delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString name = QString::fromStdString(items[i].name);
    const QString text = QString::fromStdString(items[i].text);
    if (QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(i))) {
      if (item->text(0) != name) item->setText(0, name);
      if (item->text(1) != text) item->setText(1, text);
    } else {
      list->addTopLevelItem(new QTreeWidgetItem({name, text}));
    }
  }
}

void ChartPage::SelectPlan(int index) {
  QTreeWidget* list = ui_->方案列表;
  const QSignalBlocker quiet(list);
  if (QTreeWidgetItem* item = list->topLevelItem(index)) {
    list->setCurrentItem(item);
    item->setSelected(true);
  } else {
    list->setCurrentIndex({});
    list->clearSelection();
  }
}

void ChartPage::OnPlanSelected() {
  QTreeWidgetItem* item = ui_->方案列表->currentItem();
  if (!item) return;
  const DrawSnapshot draws = core_.history.Snapshot();
  if (!draws || draws->size() < kLeastDrawsToVerifyPlan) return;
  const std::string planText = item->text(1).toStdString();
  ui_->公式编辑框1->setText(item->text(1));
  ui_->公式编辑框1->setCursorPosition(0);
  if (planText.empty()) return;

  const std::uint64_t selection = ++selections_;
  ui_->验证高级表格->hide();  // 标签10 "方案验证中......" shows through
  if (!ParsePlanText(planText)) {
    // A text that is no plan leaves the grid as it was; the chart is shown
    // from it all the same.
    ShowVerification(selection, nullptr);
    return;
  }
  const PeriodCount clamped = core_.searchSettings->ClampPeriodCount(draws->size());
  if (clamped.rewritten) emit searchPeriodBoxRewritten(QString::fromStdString(clamped.text));
  // 5 × P predictions: well under a millisecond at P 20 or 100, but several
  // when P covers the whole history, so they run on a pool thread. The
  // result comes back to the window thread, where it is shown if the page
  // still exists and no later selection has started.
  QPointer<ChartPage> page(this);
  QThreadPool::globalInstance()->start([page, selection, draws, table = core_.history.CurrentTable(), planText,
                                        periods = core_.planSettings.Read().periods] {
    std::optional<PlanVerification> verification = VerifyPlan(draws, table, planText, periods);
    std::shared_ptr<const PlanVerification> shown;
    if (verification) shown = std::make_shared<const PlanVerification>(std::move(*verification));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [page, selection, shown] {
          if (page) page->ShowVerification(selection, shown);
        },
        Qt::QueuedConnection);
  });
}

void ChartPage::ShowVerification(std::uint64_t selection, std::shared_ptr<const PlanVerification> verification) {
  if (selection != selections_) return;  // a later selection's result is on its way
  if (verification) model_->SetVerification(std::move(verification));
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
  if (!core_.plans.Ready()) return;
  QTreeWidget* list = ui_->方案列表;
  QTreeWidgetItem* current = list->currentItem();
  const int selected = current && current->isSelected() ? list->indexOfTopLevelItem(current) : -1;
  auto* window = new PlanManagerWindow(core_, selected, this);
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
  QPushButton* button = ui_->重新搜索方案;
  if (button->text() == kStartSearchCaption) {
    switch (search_->Start(searchOptions_)) {
      case PlanSearchStart::Started:
        button->setText(kStopSearchCaption);
        break;
      case PlanSearchStart::TooManyPlans:
        ui::ShowInfoMessage(this, QString::fromUtf8(kTooManyPlansMessage.data(),
                                                    static_cast<qsizetype>(kTooManyPlansMessage.size())));
        break;
      case PlanSearchStart::Busy:
        break;  // a stopped search is still storing; a later click starts
    }
  } else {
    button->setText(kStartSearchCaption);
    search_->Stop();
  }
}

QString ChartPage::PlanPeriodText() const { return ui_->方案期编辑框->text(); }
void ChartPage::SetPlanPeriodText(const QString& text) { ui_->方案期编辑框->setText(text); }
QString ChartPage::PlanAccuracyText() const { return ui_->找方案准确率->text(); }
void ChartPage::SetPlanAccuracyText(const QString& text) { ui_->找方案准确率->setText(text); }

}  // namespace stellix

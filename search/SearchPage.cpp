#include "search/SearchPage.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QPalette>
#include <QTimer>
#include <mutex>
#include <string>

#include "domain/LotteryKind.h"
#include "search/FavouriteRecall.h"
#include "search/FormulaHistoryView.h"
#include "search/FoundFormulaModel.h"
#include "search/HistoryRowsModel.h"
#include "ui/Colours.h"
#include "ui/InfoMessage.h"
#include "ui/ProjectContacts.h"
#include "ui/RowCopy.h"
#include "ui/RowMenu.h"
#include "ui_SearchPage.h"

namespace stellix {

namespace {

// How often the window reads the candidate being verified and the counters.
constexpr auto kSampleInterval = std::chrono::milliseconds(200);
// The colours of the history box when none were restored.
constexpr std::uint32_t kDefaultTextColour = 0x000000;
constexpr std::uint32_t kDefaultBackgroundColour = 0xFFFFFF;

// The core's texts end lines with CR LF; the edit box breaks lines at LF.
QString DisplayText(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void SetColumnWidths(QHeaderView& header, int columns, int (*width)(int)) {
  for (int column = 0; column < columns; ++column) header.resizeSection(column, width(column));
}

}  // namespace

struct SearchPage::CandidateSlot {
  std::mutex mutex;
  std::string formula;
  std::uint64_t serial = 0;  // changes with every candidate left here
};

SearchPage::SearchPage(ProgramCore& core, QWidget* parent)
    : QWidget(parent), core_(core), ui_(std::make_unique<Ui::SearchPage>()), slot_(std::make_shared<CandidateSlot>()) {
  ui_->setupUi(this);

  found_ = new FoundFormulaModel(this);
  ui_->找公式列表框->setModel(found_);
  ui_->找公式列表框->header()->setStretchLastSection(false);
  SetColumnWidths(*ui_->找公式列表框->header(), FoundFormulaModel::kColumnCount, &FoundFormulaModel::ColumnWidth);
  ui::AddRowCopy(*ui_->找公式列表框);
  ui::AddRowMenuItem(*ui_->找公式列表框, QStringLiteral("回测此公式"), [this](int row) {
    const SearchSettingsValues values = core_.searchSettings->Values();
    emit backtestRequested(QString::fromStdString(found_->Row(row).formula), values.kind,
                           QString::fromStdString(values.ReferenceCountText(values.kind)));
  });
  connect(ui_->找公式列表框->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) OnFoundRowFocused(current.row());
          });

  history_ = new HistoryRowsModel(this);
  ui_->验证列表框->setModel(history_);
  ui_->验证列表框->header()->setStretchLastSection(false);
  SetColumnWidths(*ui_->验证列表框->header(), HistoryRowsModel::kColumnCount, &HistoryRowsModel::ColumnWidth);
  ui_->验证列表框->hide();

  ui_->显示编辑框->setPlainText(DisplayText(ui::FixedNote().toStdString()));
  SetDisplayColours(kDefaultTextColour, kDefaultBackgroundColour);
  connect(ui_->颜色选择器1, &ui::ColourPicker::colourChanged, this, &SearchPage::ApplyDisplayColours);
  connect(ui_->颜色选择器2, &ui::ColourPicker::colourChanged, this, &SearchPage::ApplyDisplayColours);

  WireKinds();
  WireSettings();

  sampler_ = new QTimer(this);
  sampler_->setInterval(kSampleInterval);
  connect(sampler_, &QTimer::timeout, this, &SearchPage::Sample);
  connect(ui_->开始搜索公式按钮, &QPushButton::clicked, this, &SearchPage::StartOrStop);
  connect(ui_->公式编辑框, &QLineEdit::returnPressed, this, &SearchPage::RebuildHistory);
  connect(ui_->超级链接框2, &QPushButton::clicked, this, &SearchPage::StoreFavourite);
}

SearchPage::~SearchPage() {
  // The workers' callbacks name this page; none may run once it is gone.
  core_.formulaSearch.RequestStop();
  core_.formulaSearch.Wait();
}

QRadioButton* SearchPage::KindButton(PredictKind kind) const {
  switch (kind) {
    case PredictKind::Numbers:
      return ui_->搜特码单选框;
    case PredictKind::Zodiac:
      return ui_->搜索生肖单选框;
    case PredictKind::Head:
      return ui_->搜特码头号单选框;
    case PredictKind::Tail:
      return ui_->搜特码尾号单选框;
    case PredictKind::Colour:
      break;
  }
  return ui_->搜特码波色单选框;
}

QLineEdit* SearchPage::CountBox(PredictKind kind) const {
  switch (kind) {
    case PredictKind::Numbers:
      return ui_->搜索特码量编辑框;
    case PredictKind::Zodiac:
      return ui_->搜索生肖量编辑框;
    case PredictKind::Head:
      return ui_->搜特码头号编辑框;
    case PredictKind::Tail:
      return ui_->搜特码尾号编辑框;
    case PredictKind::Colour:
      break;
  }
  return ui_->搜特码波色编辑框;
}

void SearchPage::WireKinds() {
  const SearchSettingsValues values = core_.searchSettings->Values();
  for (PredictKind kind : kPredictKinds) {
    QLineEdit* box = CountBox(kind);
    box->setText(QString::fromStdString(values.ReferenceCountText(kind)));
    box->installEventFilter(this);  // a count box that gains the focus selects its kind
    connect(box, &QLineEdit::textEdited, this,
            [this, kind](const QString& text) { core_.searchSettings->SetReferenceCount(kind, text.toStdString()); });
    connect(KindButton(kind), &QRadioButton::toggled, this, [this, kind](bool checked) {
      if (checked && core_.searchSettings->Values().kind != kind) core_.searchSettings->SelectKind(kind);
    });
  }
  ShowKind(values.kind);
}

void SearchPage::WireSettings() {
  const SearchSettingsValues values = core_.searchSettings->Values();
  const auto wireBox = [this](QLineEdit* box, const std::string& text, void (SearchSettings::*set)(std::string)) {
    box->setText(QString::fromStdString(text));
    connect(box, &QLineEdit::textEdited, this,
            [this, set](const QString& typed) { (core_.searchSettings.get()->*set)(typed.toStdString()); });
  };
  wireBox(ui_->开奖期数编辑框, values.periodCountText, &SearchSettings::SetPeriodCount);
  wireBox(ui_->编辑框1, values.minimumAccuracyText, &SearchSettings::SetMinimumAccuracy);
  wireBox(ui_->限连对编辑框, values.leastHitRunText, &SearchSettings::SetLeastHitRun);
  wireBox(ui_->限连错编辑框, values.leastMissRunText, &SearchSettings::SetLeastMissRun);

  // The run limits exclude each other: checking one clears the other, as
  // the settings do; clearing one changes nothing else.
  ui_->限连对选择框1->setChecked(values.hitRunChecked);
  ui_->限连错选择框2->setChecked(values.missRunChecked);
  connect(ui_->限连对选择框1, &QCheckBox::toggled, this, [this](bool checked) {
    core_.searchSettings->SetHitRunChecked(checked);
    if (checked) ui_->限连错选择框2->setChecked(false);
  });
  connect(ui_->限连错选择框2, &QCheckBox::toggled, this, [this](bool checked) {
    core_.searchSettings->SetMissRunChecked(checked);
    if (checked) ui_->限连对选择框1->setChecked(false);
  });
}

void SearchPage::ShowKind(PredictKind kind) { KindButton(kind)->setChecked(true); }

bool SearchPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (PredictKind kind : kPredictKinds) {
      if (watched != CountBox(kind)) continue;
      core_.searchSettings->SelectKind(kind);
      ShowKind(kind);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SearchPage::SetSearchEnabled(bool enabled) { ui_->开始搜索公式按钮->setEnabled(enabled); }

std::uint32_t SearchPage::TextColour() const { return ui_->颜色选择器1->Colour(); }
std::uint32_t SearchPage::BackgroundColour() const { return ui_->颜色选择器2->Colour(); }

void SearchPage::SetDisplayColours(std::uint32_t text, std::uint32_t background) {
  ui_->颜色选择器1->SetColour(text);
  ui_->颜色选择器2->SetColour(background);
  ApplyDisplayColours();
}

void SearchPage::ApplyDisplayColours() {
  QPalette palette = ui_->显示编辑框->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Text, ui::ToQColor(TextColour()));
    palette.setColor(group, QPalette::Base, ui::ToQColor(BackgroundColour()));
  }
  ui_->显示编辑框->setPalette(palette);
}

// --- the search ---

void SearchPage::SetStartCaption(bool running) {
  ui_->开始搜索公式按钮->setText(running ? QStringLiteral("停止搜索公式") : QStringLiteral("开始搜索公式"));
}

void SearchPage::StartOrStop() {
  if (core_.formulaSearch.Running()) {
    // The workers see the request before their next candidate; the end is
    // reported by onEnd.
    core_.formulaSearch.RequestStop();
    SetStartCaption(false);
    return;
  }
  Start();
}

void SearchPage::Start() {
  const std::uint64_t generation = ++generation_;
  FormulaSearchOptions options;
  options.seed = seed_;
  options.reportInterval = kSampleInterval / 2;
  // The workers yield to this window's thread, which then answers the user
  // at once while the search keeps every core busy.
  options.lowerWorkerPriority = true;

  // Every callback runs on a worker. Rows and the end are few and are
  // queued to this page; a report of a search this page has since replaced
  // (a stop followed at once by a start) is dropped by its generation.
  FormulaSearchCallbacks callbacks;
  std::shared_ptr<CandidateSlot> slot = slot_;
  callbacks.onCandidate = [slot](const std::string& formula, std::uint64_t) {
    std::lock_guard lock(slot->mutex);
    slot->formula = formula;
    ++slot->serial;
  };
  callbacks.onRow = [this, generation](const SearchRow& row) {
    QMetaObject::invokeMethod(
        this, [this, generation, row] { OnRow(generation, row); }, Qt::QueuedConnection);
  };
  callbacks.onPeriodCountRewritten = [this](const std::string& drawsText) {
    QMetaObject::invokeMethod(
        this, [this, text = QString::fromStdString(drawsText)] { ui_->开奖期数编辑框->setText(text); },
        Qt::QueuedConnection);
  };
  callbacks.onEnd = [this, generation](SearchEnd end, std::uint64_t) {
    QMetaObject::invokeMethod(
        this, [this, generation, end] { OnEnd(generation, end); }, Qt::QueuedConnection);
  };

  found_->Clear();
  // A start while the last search's workers are still finishing their
  // candidate waits for them inside Start (at most one candidate each).
  if (!core_.formulaSearch.Start(options, callbacks)) return;
  searching_ = true;
  started_ = std::chrono::steady_clock::now();
  SetStartCaption(true);
  sampler_->start();
  ShowSearchStatus();
}

void SearchPage::OnRow(std::uint64_t generation, const SearchRow& row) {
  if (generation != generation_) return;
  found_->InsertTop(row);
  // The search ends by itself at the row limit; the caption follows at once.
  if (static_cast<std::size_t>(found_->rowCount()) >= FormulaSearchOptions{}.rowLimit) SetStartCaption(false);
}

void SearchPage::OnEnd(std::uint64_t generation, SearchEnd end) {
  if (generation != generation_) return;
  searching_ = false;
  failure_ = end == SearchEnd::Failed ? QString::fromStdString(core_.formulaSearch.Failure()) : QString();
  ended_ = std::chrono::steady_clock::now();
  sampler_->stop();
  Sample();
  if (!core_.formulaSearch.Running()) SetStartCaption(false);
}

void SearchPage::ShowPeriodBoxText(const QString& text) { ui_->开奖期数编辑框->setText(text); }

void SearchPage::Sample() {
  {
    std::lock_guard lock(slot_->mutex);
    if (slot_->serial != shownSerial_) {
      shownSerial_ = slot_->serial;
      ui_->公式编辑框->setText(QString::fromStdString(slot_->formula));
    }
  }
  ShowSearchStatus();
}

void SearchPage::ShowSearchStatus() {
  const std::uint64_t verified = core_.formulaSearch.Verified();
  const auto until = searching_ ? std::chrono::steady_clock::now() : ended_;
  const double seconds = std::chrono::duration<double>(until - started_).count();
  const double perSecond = seconds > 0 ? static_cast<double>(verified) / seconds : 0.0;
  if (!searching_ && !failure_.isEmpty()) {
    emit statusChanged(QStringLiteral("公式搜索失败：") + failure_);
    return;
  }
  emit statusChanged((searching_ ? QStringLiteral("正在搜索公式：") : QStringLiteral("公式搜索已结束：")) +
                     QStringLiteral("已验证 %1 个，每秒 %2 个，已列出 %3 条")
                         .arg(verified)
                         .arg(static_cast<qulonglong>(perSecond + 0.5))
                         .arg(found_->rowCount()));
}

// --- the history view ---

void SearchPage::OnFoundRowFocused(int row) {
  ShowChosenFormula(found_->Row(row).formula);
  RebuildHistory();
}

void SearchPage::ShowChosenFormula(const std::string& formula) {
  // Candidates reported before this choice are older than it: the sampler
  // shows only later ones, so a search that has just ended never puts its
  // last candidate over the chosen formula.
  {
    std::lock_guard lock(slot_->mutex);
    shownSerial_ = slot_->serial;
  }
  ui_->公式编辑框->setText(QString::fromStdString(formula));
}

void SearchPage::RebuildHistory() {
  const DrawSnapshot draws = core_.history.Snapshot();
  const AttributeTablePtr table = core_.history.CurrentTable();
  static const DrawRows kNoDraws;
  if (!table) return;
  PeriodCount period;
  FormulaHistory history = RebuildFormulaHistory(ui_->公式编辑框->text().toStdString(), draws ? *draws : kNoDraws,
                                                 *table, *core_.searchSettings, &period);
  if (period.rewritten) ui_->开奖期数编辑框->setText(QString::fromStdString(period.text));
  history_->SetRows(std::move(history.rows));
  ui_->显示编辑框->setPlainText(DisplayText(history.text));
}

void SearchPage::Recall(const FavouriteFormula& favourite) {
  const std::optional<FavouriteRecall> recall = RecallFavourite(favourite, core_.history.RowCount());
  if (!recall) return;
  ApplyRecall(*recall, *core_.searchSettings);
  ShowKind(recall->kind);
  CountBox(recall->kind)->setText(QString::fromStdString(recall->referenceCountText));
  ShowChosenFormula(recall->formula);
  RebuildHistory();
}

// --- favourites ---

void SearchPage::StoreFavourite() {
  const SearchSettingsValues values = core_.searchSettings->Values();
  const FavouriteFormula favourite{std::string(SearchKindCategory(values.kind)), ui_->公式编辑框->text().toStdString(),
                                   values.ReferenceCountText(values.kind)};
  Database* database = core_.database();
  const std::string kindText = core_.KindText();
  // Without the database or a table of the current kind no row can be added.
  if (database == nullptr || !LotteryKindFromText(kindText)) {
    ui::ShowInfoMessage(this, QStringLiteral("公式添加失败"));
    return;
  }
  if (!database->AddFavourite(kindText, favourite)) {
    ui::ShowInfoMessage(this, QStringLiteral("公式收藏失败"));
    return;
  }
  core_.favourites.Added(kindText, favourite);
  ui::ShowInfoMessage(this, QStringLiteral("公式已收藏"));
  emit favouriteStored(QString::fromStdString(favourite.category));
}

}  // namespace stellix

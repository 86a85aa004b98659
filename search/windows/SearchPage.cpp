#include "search/windows/SearchPage.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <string>

#include "domain/CurrentKind.h"
#include "domain/LotteryKind.h"
#include "draws/DrawHistory.h"
#include "search/FavouriteList.h"
#include "search/FormulaSearch.h"
#include "search/SearchSettings.h"
#include "storage/Database.h"
#include "storage/SettingsRow.h"
#include "storage/FavouriteDates.h"
#include "search/FavouriteRecall.h"
#include "search/FormulaHistoryView.h"
#include "search/FormulaVerification.h"
#include "search/SearchLuck.h"
#include "stats/windows/LuckHelp.h"
#include "search/windows/FormulaSearchRunner.h"
#include "search/windows/FoundFormulaModel.h"
#include "search/windows/HistoryRowsModel.h"
#include "ui/Colours.h"
#include "ui/FormulaBox.h"
#include "ui/InfoMessage.h"
#include "ui/ProjectContacts.h"
#include "ui/RowCopy.h"
#include "ui/RowMenu.h"
#include "ui/StatusSections.h"
#include "ui/Utf8Text.h"
#include "ui_SearchPage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

void SetColumnWidths(QHeaderView& header, int columns, int (*width)(int)) {
  for (int column = 0; column < columns; ++column) header.resizeSection(column, width(column));
}

}  // namespace

SearchPage::SearchPage(SearchPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(sources), ui_(std::make_unique<Ui::SearchPage>()) {
  ui_->setupUi(this);
  ui::HoldWholeFormulas(ui_->公式编辑框);

  found_ = new FoundFormulaModel(this);
  ui_->找公式列表框->setModel(found_);
  ui_->找公式列表框->header()->setStretchLastSection(false);
  SetColumnWidths(*ui_->找公式列表框->header(), FoundFormulaModel::kColumnCount, &FoundFormulaModel::ColumnWidth);
  ui::AddRowCopy(*ui_->找公式列表框);
  ui::AddRowMenuItem(*ui_->找公式列表框, ui::Tr("回测此公式"), [this](int row) {
    const SearchSettingsValues values = sources_.searchSettings.Values();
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

  ui_->显示编辑框->setPlainText(ui::LinesText(ui::FixedNote().toStdString()));
  ShowHistoryColours();
  // A colour picked by the user becomes the core's and colours the box.
  const auto picked = [this] {
    sources_.historyColours = {ui_->颜色选择器1->Colour(), ui_->颜色选择器2->Colour()};
    ApplyDisplayColours();
  };
  connect(ui_->颜色选择器1, &ui::ColourPicker::colourChanged, this, picked);
  connect(ui_->颜色选择器2, &ui::ColourPicker::colourChanged, this, picked);

  WireKinds();
  WireSettings();

  // Between the colour pickers and the favourite link: what the figures of
  // the list and the history box mean.
  NewLuckHelpLink(ui_->分组框3, "数字说明链接")->setGeometry(400, 571, 150, 32);

  runner_ = new FormulaSearchRunner(sources_.formulaSearch, this);
  // The status counts the search's luck with the settings and draws of the
  // moment, as the candidates are verified with them.
  runner_->SetLuckText([this](std::uint64_t tried, std::size_t listed) {
    static const DrawRows kNone;
    const DrawSnapshot draws = sources_.history.Snapshot();
    const DrawRows& rows = draws ? *draws : kNone;
    const CandidateSettings reading = sources_.searchSettings.PeekReading(rows.size());
    const double expected = ExpectedByLuck(tried, reading, VerifiedPeriods(reading.period.periods, rows));
    return SearchLuckText(tried, listed, expected, reading.minimum);
  });
  connect(runner_, &FormulaSearchRunner::rowFound, this, [this](const SearchRow& row) {
    found_->InsertTop(row);
    // The search ends by itself at the row limit; the caption follows at once.
    SetStartCaption(runner_->Running());
  });
  connect(runner_, &FormulaSearchRunner::candidateShown, ui_->公式编辑框, &QLineEdit::setText);
  connect(runner_, &FormulaSearchRunner::periodBoxRewritten, ui_->开奖期数编辑框, &QLineEdit::setText);
  connect(runner_, &FormulaSearchRunner::statusChanged, this, &SearchPage::statusChanged);
  // The status bar's section cuts a long text; the search's luck is also
  // said whole on the tab, in a line between the list and the history box
  // that the list gives up.
  QTreeView* found = ui_->找公式列表框;
  found->setGeometry(found->x(), found->y(), found->width(), found->height() - 18);
  auto* luck = new ui::ElidingLabel(ui_->分组框3);
  luck->setObjectName(QStringLiteral("搜索运气标签"));
  luck->setGeometry(found->x(), found->y() + found->height(), found->width(), 18);
  connect(runner_, &FormulaSearchRunner::statusChanged, luck, &QLabel::setText);
  connect(runner_, &FormulaSearchRunner::ended, this, [this] { SetStartCaption(runner_->Running()); });
  connect(ui_->开始搜索公式按钮, &QPushButton::clicked, this, &SearchPage::StartOrStop);
  connect(ui_->公式编辑框, &QLineEdit::returnPressed, this, &SearchPage::RebuildHistory);
  connect(ui_->超级链接框2, &QPushButton::clicked, this, &SearchPage::StoreFavourite);
}

SearchPage::~SearchPage() {
  // The runner stops the search and waits for its workers before the
  // widgets it feeds go.
  delete runner_;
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
  const SearchSettingsValues values = sources_.searchSettings.Values();
  for (PredictKind kind : kPredictKinds) {
    QLineEdit* box = CountBox(kind);
    box->setText(QString::fromStdString(values.ReferenceCountText(kind)));
    box->installEventFilter(this);  // a count box that gains the focus selects its kind
    connect(box, &QLineEdit::textEdited, this,
            [this, kind](const QString& text) { sources_.searchSettings.SetReferenceCount(kind, text.toStdString()); });
    connect(KindButton(kind), &QRadioButton::toggled, this, [this, kind](bool checked) {
      if (checked && sources_.searchSettings.Values().kind != kind) sources_.searchSettings.SelectKind(kind);
    });
  }
  ShowKind(values.kind);
}

void SearchPage::WireSettings() {
  const SearchSettingsValues values = sources_.searchSettings.Values();
  const auto wireBox = [this](QLineEdit* box, const std::string& text, void (SearchSettings::*set)(std::string)) {
    box->setText(QString::fromStdString(text));
    connect(box, &QLineEdit::textEdited, this,
            [this, set](const QString& typed) { (sources_.searchSettings.*set)(typed.toStdString()); });
  };
  wireBox(ui_->开奖期数编辑框, values.periodCountText, &SearchSettings::SetPeriodCount);
  wireBox(ui_->编辑框1, values.minimumAccuracyText, &SearchSettings::SetMinimumAccuracy);
  wireBox(ui_->限连对编辑框, values.leastHitRunText, &SearchSettings::SetLeastHitRun);
  wireBox(ui_->限连错编辑框, values.leastMissRunText, &SearchSettings::SetLeastMissRun);

  // The settings decide how the run limits go together (checking one
  // clears the other); the boxes show what the settings hold.
  ShowRunLimits();
  connect(ui_->限连对选择框1, &QCheckBox::toggled, this, [this](bool checked) {
    sources_.searchSettings.SetHitRunChecked(checked);
    ShowRunLimits();
  });
  connect(ui_->限连错选择框2, &QCheckBox::toggled, this, [this](bool checked) {
    sources_.searchSettings.SetMissRunChecked(checked);
    ShowRunLimits();
  });
}

void SearchPage::ShowRunLimits() {
  const SearchSettingsValues values = sources_.searchSettings.Values();
  const QSignalBlocker quietHits(ui_->限连对选择框1);
  const QSignalBlocker quietMisses(ui_->限连错选择框2);
  ui_->限连对选择框1->setChecked(values.hitRunChecked);
  ui_->限连错选择框2->setChecked(values.missRunChecked);
}

void SearchPage::ShowKind(PredictKind kind) { KindButton(kind)->setChecked(true); }

bool SearchPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (PredictKind kind : kPredictKinds) {
      if (watched != CountBox(kind)) continue;
      sources_.searchSettings.SelectKind(kind);
      ShowKind(kind);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SearchPage::SetSearchEnabled(bool enabled) { ui_->开始搜索公式按钮->setEnabled(enabled); }

std::uint32_t SearchPage::TextColour() const { return ui_->颜色选择器1->Colour(); }
std::uint32_t SearchPage::BackgroundColour() const { return ui_->颜色选择器2->Colour(); }

void SearchPage::SetDisplayColours(std::uint32_t text, std::uint32_t background) {
  sources_.historyColours = {text, background};
  ShowHistoryColours();
}

void SearchPage::ShowHistoryColours() {
  ui_->颜色选择器1->SetColour(sources_.historyColours.text);
  ui_->颜色选择器2->SetColour(sources_.historyColours.background);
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
  ui_->开始搜索公式按钮->setText(running ? ui::Tr("停止搜索公式") : ui::Tr("开始搜索公式"));
}

void SearchPage::StartOrStop() {
  if (runner_->Running()) {
    // The workers see the request before their next candidate; the end
    // comes back over the runner.
    runner_->Stop();
    SetStartCaption(false);
    return;
  }
  found_->Clear();
  if (runner_->Start(seed_)) SetStartCaption(true);
}

QString SearchPage::CurrentFormula() const { return ui_->公式编辑框->text(); }

void SearchPage::ShowPeriodBoxText(const QString& text) { ui_->开奖期数编辑框->setText(text); }

// --- the history view ---

void SearchPage::OnFoundRowFocused(int row) {
  ShowChosenFormula(found_->Row(row).formula);
  RebuildHistory();
}

void SearchPage::ShowChosenFormula(const std::string& formula) {
  // A candidate reported before this choice is older than it: it is never
  // shown over the chosen formula, also when the search has just ended.
  runner_->DropPendingCandidate();
  ui_->公式编辑框->setText(QString::fromStdString(formula));
}

void SearchPage::RebuildHistory() {
  const DrawSnapshot draws = sources_.history.Snapshot();
  const AttributeTablePtr table = sources_.history.CurrentTable();
  static const DrawRows kNoDraws;
  if (!table) return;
  const ui::BoxFormula typed = ui::ReadFormulaBox(*ui_->公式编辑框);
  if (!typed.refusal.isEmpty()) {
    // The history box says why; the rows of the formula before stay out.
    history_->SetRows({});
    ui_->显示编辑框->setPlainText(ui::ShownText(typed.refusal));
    return;
  }
  PeriodCount period;
  FormulaHistory history =
      RebuildFormulaHistory(typed.formula, draws ? *draws : kNoDraws, *table, sources_.searchSettings, &period);
  if (period.rewritten) ui_->开奖期数编辑框->setText(QString::fromStdString(period.text));
  history_->SetRows(std::move(history.rows));
  ui_->显示编辑框->setPlainText(ui::ShownText(ui::LinesText(history.text)));
}

void SearchPage::Recall(const FavouriteFormula& favourite) {
  const std::optional<FavouriteRecall> recall = RecallFavourite(favourite, sources_.history.RowCount());
  if (!recall) return;
  ApplyRecall(*recall, sources_.searchSettings);
  ShowKind(recall->kind);
  CountBox(recall->kind)->setText(QString::fromStdString(recall->referenceCountText));
  ShowChosenFormula(recall->formula);
  RebuildHistory();
}

// --- favourites ---

void SearchPage::StoreFavourite() {
  const ui::BoxFormula typed = ui::ReadFormulaBox(*ui_->公式编辑框);
  if (!typed.refusal.isEmpty()) {
    ui::ShowInfoMessage(this, typed.refusal);
    return;
  }
  const SearchSettingsValues values = sources_.searchSettings.Values();
  FavouriteFormula favourite{std::string(SearchKindCategory(values.kind)), typed.formula,
                             values.ReferenceCountText(values.kind)};
  // The draws after the newest one held now are the ones the formula was
  // not chosen on: the favourites page counts its accuracy on them.
  favourite.savedOn = TodayDateText();
  if (const DrawSnapshot draws = sources_.history.Snapshot(); draws && !draws->empty()) {
    favourite.savedPeriod = draws->front().period;
  }
  Database* database = sources_.database;
  const std::string kindText = sources_.kind.Text();
  // Without the database or a table of the current kind no row can be added.
  if (database == nullptr || !LotteryKindFromText(kindText)) {
    ui::ShowInfoMessage(this, ui::Tr("公式添加失败"));
    return;
  }
  if (!database->AddFavourite(kindText, favourite)) {
    ui::ShowInfoMessage(this, ui::Tr("公式收藏失败"));
    return;
  }
  sources_.favourites.Added(kindText, favourite);
  ui::ShowInfoMessage(this, ui::Tr("公式已收藏"));
  emit favouriteStored(QString::fromStdString(favourite.category));
}

}  // namespace stellix

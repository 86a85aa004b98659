/*
 * Shows the history's current attribute table and turns the user's edits into calls on
 * DrawHistory. The constructor sets up the grid view and connects the year box, the 查波色图 button
 * and the checkbox. Each change goes to the history first; the page then reads the table and lunar
 * date back from it, so the grid model, the date box and the labels show what the history holds.
 * Signal blockers keep the page's own writes to the boxes from emitting signals.
 */
#include "attributes/windows/AttributePage.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include "draws/DrawHistory.h"
#include "attributes/windows/YearGridModel.h"
#include "ui/Utf8Text.h"
#include "ui_AttributePage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

QDate ToQDate(const CivilDate& date) { return QDate(date.year, date.month, date.day); }

}  // namespace

AttributePage::AttributePage(DrawHistory& history, QWidget* parent)
    : QWidget(parent), history_(history), ui_(std::make_unique<Ui::AttributePage>()) {
  ui_->setupUi(this);
  gridModel_ = new YearGridModel(this);

  // Row 0 and column 0 are hidden; column 0 can only reach width 0 because the minimum section
  // size is 0. setSpan merges row 1, columns 1..12, into the one cell that holds the grid title.
  QTableView* grid = ui_->高级表格1;
  grid->setModel(gridModel_);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->verticalHeader()->setMinimumSectionSize(0);
  grid->horizontalHeader()->setDefaultSectionSize(31);
  grid->verticalHeader()->setDefaultSectionSize(28);
  grid->setColumnWidth(0, 0);
  grid->setColumnHidden(0, true);
  grid->setRowHidden(0, true);
  grid->setSpan(1, 1, 1, 12);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  grid->setTextElideMode(Qt::ElideNone);
  grid->setWordWrap(false);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // Runs before the toggled connection is made, so showing the history's setting does not call
  // SetLunarChecked back.
  ShowLunarChecked();

  // Every edit of the year box text rebuilds the table (the page's own
  // writes of the box show the history's year and change nothing).
  connect(ui_->波色图年份编辑框, &QLineEdit::textEdited, this, &AttributePage::OnYearTextChanged);
  connect(ui_->查波色图按钮, &QPushButton::clicked, this, &AttributePage::OnShowLunarDate);
  connect(ui_->按农历选择波色图, &QCheckBox::toggled, this,
          [this](bool checked) { history_.SetLunarChecked(checked); });
  // A date picked by hand in the lunar date box does nothing until 查波色图.
}

AttributePage::~AttributePage() = default;

void AttributePage::ShowLunarChecked() { ui_->按农历选择波色图->setChecked(history_.LunarChecked()); }

void AttributePage::ResetToCurrentYear() {
  // The date box is set first because both the label and the year passed to ShowYear come from it.
  // ShowCurrentTable then shows the table that ShowYear made current.
  ui_->农历日期框->SetDate(QDate::currentDate());
  ui_->农历标签->setText(ui_->农历日期框->LunarCaption());
  history_.ShowYear(std::to_string(ui_->农历日期框->date().year()));
  ShowCurrentTable();
}

void AttributePage::ShowCurrentTable() {
  {
    // The braces end this blocker before the date box is touched. The text is written only when it
    // differs, so a box that already matches is left alone.
    const QSignalBlocker blockYear(ui_->波色图年份编辑框);
    const QString yearBox = QString::fromStdString(history_.AttributeYearText());
    if (ui_->波色图年份编辑框->text() != yearBox) ui_->波色图年份编辑框->setText(yearBox);
  }
  const QSignalBlocker blockDate(ui_->农历日期框);
  ui_->农历日期框->SetDate(ToQDate(history_.LunarDate()));
  gridModel_->SetTable(history_.CurrentTable());
  ShowLabels();
}

void AttributePage::OnYearTextChanged(const QString& text) {
  // The history rebuilds its table from the text. The date box then shows the history's lunar
  // date, which need not match the typed year.
  history_.WriteAttributeYear(text.toStdString());
  const QSignalBlocker blockDate(ui_->农历日期框);
  ui_->农历日期框->SetDate(ToQDate(history_.LunarDate()));
  gridModel_->SetTable(history_.CurrentTable());
  ShowLabels();
}

void AttributePage::OnShowLunarDate() {
  // Only the labels follow the picked date; the year grid stays.
  if (!history_.ShowLunarDate(ui_->农历日期框->Civil())) return;
  ShowLabels();
}

void AttributePage::ShowLabels() {
  const AttributeTablePtr table = history_.CurrentTable();
  // Nothing is shown until the history holds a table.
  if (!table) return;
  // The label order follows the table's indices: 标01..标12 are signs 0..11, and the element labels
  // run 金 木 水 火 土, as elementLists does.
  QLabel* const zodiacLabels[] = {ui_->标01, ui_->标02, ui_->标03, ui_->标04, ui_->标05, ui_->标06,
                                  ui_->标07, ui_->标08, ui_->标09, ui_->标10, ui_->标11, ui_->标12};
  for (int i = 0; i < 12; ++i) zodiacLabels[i]->setText(ui::ShownText(table->ZodiacLabelCaption(i)));
  QLabel* const elementLabels[] = {ui_->金标签, ui_->木标签, ui_->水标签, ui_->火标签, ui_->土标签};
  for (int i = 0; i < 5; ++i) elementLabels[i]->setText(ui::ShownText(table->ElementLabelCaption(i)));
  ui_->红标签->setText(ui::ShownText(kRedWaveCaption));
  ui_->绿标签->setText(ui::ShownText(kGreenWaveCaption));
  ui_->蓝标签->setText(ui::ShownText(kBlueWaveCaption));
  ui_->分组框1->setTitle(ui::ShownText(table->groupCaption));
}

}  // namespace stellix

/*
 * Builds the draw page around one DrawTableModel whose rows come from history_.Snapshot().
 * ShowLoading empties the model and swaps the grid for the loading label. ShowDraws takes a fresh
 * snapshot and swaps them back, and every change to the rows (a removed row, laid corrections)
 * ends by calling it. Double-clicking a row opens a modal CorrectionWindow on that row's period
 * and numbers. After the window closes, the stored corrections are laid over history_ and signals
 * tell the owner the outcome.
 */
#include "draws/windows/DrawPage.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "domain/CurrentKind.h"
#include "draws/DrawHistory.h"
#include "storage/Database.h"
#include "domain/LotteryKind.h"
#include "app/StoredCorrections.h"
#include "draws/windows/CorrectionWindow.h"
#include "draws/windows/DrawTableModel.h"
#include "ui/CellColoursDelegate.h"
#include "ui/Utf8Text.h"
#include "ui_DrawPage.h"

namespace stellix {

DrawPage::DrawPage(DrawHistory& history, Database* database, const CurrentKind& kind, QWidget* parent)
    : QWidget(parent), history_(history), database_(database), kind_(kind), ui_(std::make_unique<Ui::DrawPage>()) {
  ui_->setupUi(this);
  // The model is a child of the page, so Qt deletes it with the page and model_ stays valid for
  // the page's whole life.
  model_ = new DrawTableModel(this);

  QTableView* grid = ui_->开奖高级表格;
  grid->setModel(model_);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->horizontalHeader()->setFixedHeight(kRowHeight);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setDefaultSectionSize(40);
  grid->horizontalHeader()->setHighlightSections(false);
  // Column 0 holds the period and column 7 the special number; the six number columns keep the
  // default width of 40.
  grid->setColumnWidth(0, 60);
  grid->setColumnWidth(7, 52);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideNone);
  // The selected row keeps its wave colours, framed instead of filled.
  grid->setItemDelegate(new ui::CellColoursDelegate(grid));
  // The filter is put on the viewport because that is where mouse events on the cells arrive, not
  // on the table widget itself.
  grid->viewport()->installEventFilter(this);
  connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) OpenCorrectionWindow(index.row());
  });

  const std::pair<QRadioButton*, LotteryKind> buttons[] = {{ui_->香港六合彩单选框, LotteryKind::HongKong},
                                                           {ui_->澳门新六合彩单选框, LotteryKind::NewMacau},
                                                           {ui_->澳门六合彩单选框, LotteryKind::Macau}};
  for (const auto& [button, kind] : buttons) {
    const std::string_view text = LotteryKindText(kind);
    const QString kindText = ui::Utf8Text(text);
    // Each lambda captures its own kind text; the page only reports the choice and does not switch
    // kinds itself.
    connect(button, &QRadioButton::clicked, this, [this, kindText] { emit kindChosen(kindText); });
  }
}

DrawPage::~DrawPage() = default;

int DrawPage::RowCount() const { return model_->rowCount(); }

void DrawPage::ShowLoading() {
  // Matched by kind, not by caption: the captions follow the language.
  const std::pair<QRadioButton*, LotteryKind> buttons[] = {{ui_->香港六合彩单选框, LotteryKind::HongKong},
                                                           {ui_->澳门新六合彩单选框, LotteryKind::NewMacau},
                                                           {ui_->澳门六合彩单选框, LotteryKind::Macau}};
  for (const auto& [button, kind] : buttons) {
    // The button is found by comparing each kind's untranslated text with the current kind's text.
    if (LotteryKindText(kind) == kind_.Text()) button->setChecked(true);
  }
  // A null snapshot gives the model zero rows, so nothing stale stays in the hidden grid.
  model_->SetSnapshot(nullptr);
  ui_->开奖高级表格->hide();
  ui_->显示待读入标签->show();
}

void DrawPage::GrowBy(int extra) {
  // The form's places are those of the default height; everything below the
  // grid's top moves with the extra height.
  constexpr int kGridHeight = 568, kButtonsY = 600, kLoadingLabelY = 288;
  QTableView* grid = ui_->开奖高级表格;
  // Worked example: with extra 100 the grid becomes 668 high, the buttons move to y 700, and the
  // loading label moves by only half, to 338, so it stays near the grid's middle.
  grid->resize(grid->width(), kGridHeight + extra);
  ui_->显示待读入标签->move(ui_->显示待读入标签->x(), kLoadingLabelY + extra / 2);
  for (QRadioButton* button : {ui_->香港六合彩单选框, ui_->澳门新六合彩单选框, ui_->澳门六合彩单选框}) {
    button->move(button->x(), kButtonsY + extra);
  }
}

void DrawPage::ShowDraws() {
  model_->SetSnapshot(history_.Snapshot());
  ui_->显示待读入标签->hide();
  ui_->开奖高级表格->show();
}

bool DrawPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->开奖高级表格->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    RemoveCurrentRow();
    // Returning true stops the view from also handling this release.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DrawPage::RemoveCurrentRow() {
  const QModelIndex current = ui_->开奖高级表格->currentIndex();
  if (!current.isValid()) return;
  // Only the display changes; the row comes back with the next load.
  if (history_.DeleteRow(static_cast<std::size_t>(current.row()))) ShowDraws();
}

void DrawPage::OpenCorrectionWindow(int row) {
  const DrawSnapshot rows = model_->snapshot();
  // The row is checked against the snapshot the grid shows, which is null while a load runs.
  if (!rows || row < 0 || row >= static_cast<int>(rows->size())) return;
  const DrawRecord& record = (*rows)[static_cast<std::size_t>(row)];
  const std::string kind = kind_.Text();
  {
    CorrectionWindow window(database_, QString::fromStdString(kind), QString::fromStdString(record.period),
                            QString::fromStdString(CorrectionNumbersText(record)), this);
    window.exec();
  }
  // Closing the window lays every stored correction of the kind over the
  // rows, as a load does; corrections that cannot be read are reported.
  if (database_ != nullptr) {
    // Every stored correction of the kind is laid, not only the one just edited, so saves made
    // earlier in the window also reach the rows.
    const CorrectionsLaid laid = LayStoredCorrections(history_, *database_, kind);
    if (!laid.ok()) emit correctionsFailed(QString::fromStdString(laid.failure));
  }
  // The row number is read before ShowDraws resets the model, because the reset clears the current
  // index; the same row number is then selected again.
  const int currentRow = ui_->开奖高级表格->currentIndex().row();
  ShowDraws();
  if (currentRow >= 0) ui_->开奖高级表格->selectRow(currentRow);
  // This signal is sent in every case, including after a failure to read the corrections or when
  // there is no database.
  emit correctionsApplied();
}

}  // namespace stellix

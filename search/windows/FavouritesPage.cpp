#include "search/windows/FavouritesPage.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include "search/windows/FavouriteListModel.h"
#include "draws/DrawHistory.h"
#include "search/FavouriteList.h"
#include "search/FavouriteRecall.h"
#include "search/FavouriteSince.h"
#include "stats/windows/LuckHelp.h"
#include "storage/Database.h"
#include "domain/PredictKind.h"
#include "ui/RowCopy.h"
#include "ui/RowMenu.h"
#include "ui/ProgramLanguage.h"
#include "ui_FavouritesPage.h"

namespace stellix {

namespace {
constexpr int kAllFormulasItem = 0;
}  // namespace

FavouritesPage::FavouritesPage(FavouriteList& favourites, const DrawHistory& history, Database* database,
                               QWidget* parent)
    : QWidget(parent),
      list_(favourites),
      history_(history),
      database_(database),
      ui_(std::make_unique<Ui::FavouritesPage>()) {
  ui_->setupUi(this);
  // Each category item shows its text in the program's language and keeps
  // its own text as data: the stored category is read from the data.
  for (const char* item : {"全部公式", "搜索特码", "搜索生肖", "搜索波色", "搜特码头号", "搜特码尾号"}) {
    ui_->查看收藏公式分类组合框->addItem(ui::Tr(item), QString::fromUtf8(item));
  }
  favourites_ = new FavouriteListModel(this);
  QTreeView& list = *ui_->找公式列表框1;
  list.setModel(favourites_);
  list.header()->setStretchLastSection(false);
  for (int column = 0; column < FavouriteListModel::kColumnCount; ++column) {
    list.header()->resizeSection(column, FavouriteListModel::ColumnWidth(column));
  }
  ui::AddRowCopy(list);
  ui::AddRowMenuItem(list, ui::Tr("回测此公式"), [this](int row) {
    const FavouriteFormula& favourite = favourites_->Favourite(row);
    emit backtestRequested(QString::fromStdString(favourite.formula), SearchKindOfCategory(favourite.category),
                           QString::fromStdString(favourite.count));
  });
  // A left click anywhere on the list, a check box included, recalls the
  // selected row.
  list.viewport()->installEventFilter(this);

  ui_->查看收藏公式分类组合框->setCurrentIndex(kAllFormulasItem);
  connect(ui_->查看收藏公式分类组合框, &QComboBox::activated, this, &FavouritesPage::Reload);
  connect(ui_->删除选中公式, &QPushButton::clicked, this, &FavouritesPage::DeleteChecked);
  // Below the list, between the category box and the delete button: what
  // the figures since saving mean.
  NewLuckHelpLink(this, "收藏数字说明链接")->setGeometry(8, 0, 200, 22);
}

FavouritesPage::~FavouritesPage() = default;

std::optional<std::string> FavouritesPage::CategoryOfItem(const QString& item) {
  if (item == ui::Tr("全部公式")) return std::nullopt;
  // Colour favourites are stored under the colour kind's category; the item
  // "搜索波色" lists them, or it could never list anything.
  if (item == ui::Tr("搜索波色")) return std::string(SearchKindCategory(PredictKind::Colour));
  return item.toStdString();
}

void FavouritesPage::Reload() {
  FillUnknownPeriods();
  const bool ready = list_.Ready();
  const std::optional<std::string> category = CategoryOfItem(ui_->查看收藏公式分类组合框->currentData().toString());
  favourites_->SetFavourites(list_.Listed(category ? std::optional<std::string_view>(*category) : std::nullopt));
  // Until the kind's favourites have arrived there is nothing to delete or
  // recall.
  ui_->找公式列表框1->setEnabled(ready);
  ui_->删除选中公式->setEnabled(ready);
  ShowSince();
}

void FavouritesPage::DrawsReady(const std::string& kind) {
  drawsKind_ = kind;
  if (FillUnknownPeriods()) {
    Reload();
  } else {
    ShowSince();
  }
}

bool FavouritesPage::FillUnknownPeriods() {
  // Only with the draws of the list's own kind: another kind's periods say
  // nothing of when these were saved.
  if (database_ == nullptr || !list_.Ready() || list_.Kind() != drawsKind_ || !list_.LacksPeriods()) return false;
  const DrawSnapshot draws = history_.Snapshot();
  if (!draws || draws->empty()) return false;
  const std::string& newest = draws->front().period;
  if (!database_->FillFavouritePeriods(list_.Kind(), newest)) return false;
  list_.PeriodsFilled(list_.Kind(), newest);
  return true;
}

void FavouritesPage::ShowSince() {
  const DrawSnapshot draws = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  const bool counted = list_.Ready() && list_.Kind() == drawsKind_ && draws && table;
  favourites_->ShowSince([&](const FavouriteFormula& favourite) {
    return counted ? FavouriteSinceText(FiguresSinceSaving(favourite, *draws, *table)) : std::string();
  });
}

void FavouritesPage::showEvent(QShowEvent* event) {
  // The draws may have grown since the list was filled.
  ShowSince();
  QWidget::showEvent(event);
}

void FavouritesPage::SelectCategoryStartingWith(const QString& category) {
  QComboBox& combo = *ui_->查看收藏公式分类组合框;
  for (int item = 0; item < combo.count(); ++item) {
    if (combo.itemData(item).toString().startsWith(category)) {
      combo.setCurrentIndex(item);
      Reload();
      return;
    }
  }
}

void FavouritesPage::DeleteChecked() {
  Database* database = database_;
  if (database != nullptr && list_.Ready()) {
    // The rows belong to the kind the list was read for, whatever kind the
    // program shows by now.
    const std::string kind = list_.Kind();
    // One stored row per checked row, from the top; a row the table keeps
    // stays listed.
    for (int row = 0; row < favourites_->rowCount(); ++row) {
      if (!favourites_->Checked(row)) continue;
      const std::string formula = favourites_->Favourite(row).formula;
      if (database->DeleteFavourite(kind, formula)) list_.Deleted(formula);
    }
  }
  Reload();
}

void FavouritesPage::RecallSelected() {
  const QModelIndexList selected = ui_->找公式列表框1->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  const FavouriteFormula& favourite = favourites_->Favourite(selected.front().row());
  // Too few draws: the recall is ignored and the search tab stays where it is.
  if (!RecallFavourite(favourite, history_.RowCount())) return;
  emit recallRequested(favourite);
}

bool FavouritesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->找公式列表框1->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // After the list has handled the click (a check box toggles on release).
    QMetaObject::invokeMethod(this, &FavouritesPage::RecallSelected, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace stellix

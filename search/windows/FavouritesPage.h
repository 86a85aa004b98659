#pragma once
// FavouritesPage: the tab "公式收藏管理" — the stored favourite formulas of
// the current lottery kind, filtered by category (查看收藏公式分类组合框), with
// a check box on every row, the button that deletes the checked rows, and a
// left click that asks for a favourite to be recalled on the search tab.
// Beside each favourite: the day it was saved and how it did on the draws
// since (FavouriteSinceText), with the link that explains the figures.
//
// The list shows core.favourites, the favourites of the kind it was read for
// (at the kind switch, on a worker) kept in step with every store and delete
// since: what the kind's table holds. Deletes go to that kind's table.
//
// Places: the layout measures them from the top of the tab control, its
// 24-pixel tab strip included; a Qt tab page begins below its strip, so
// every control sits 24 pixels higher in this form than the layout's figure
// and the page shows them whole.

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "domain/PredictKind.h"
#include "domain/StoredRecords.h"

namespace Ui {
class FavouritesPage;
}

namespace stellix {

class Database;
class DrawHistory;
class FavouriteList;
class FavouriteListModel;

class FavouritesPage : public QWidget {
  Q_OBJECT

 public:
  // `database` may be null: nothing can then be deleted.
  FavouritesPage(FavouriteList& favourites, const DrawHistory& history, Database* database, QWidget* parent = nullptr);
  ~FavouritesPage() override;

  // Lists the favourites of the chosen category from core.favourites (none,
  // and no editing, until the kind's favourites have arrived).
  void Reload();
  // Chooses the first category item whose text begins with `category` and
  // lists that category, as choosing it by hand does; nothing changes when
  // no item begins so.
  void SelectCategoryStartingWith(const QString& category);
  // The history now holds the draws of `kind`: the figures since saving are
  // counted on them while the list shows that kind. Favourites whose saving
  // period is not known yet (dated at the first start with this version)
  // get the newest of these draws' periods, kept in the database.
  void DrawsReady(const std::string& kind);

  // The 公式类 a combo item lists; nothing for "全部公式" (every favourite).
  static std::optional<std::string> CategoryOfItem(const QString& item);

 signals:
  // A left click on the list with a row selected and enough draws loaded.
  void recallRequested(const stellix::FavouriteFormula& favourite);
  // "回测此公式" on a row: the favourite's formula, the kind of its category
  // and its stored count.
  void backtestRequested(const QString& formula, stellix::PredictKind kind, const QString& count);

 private:
  void DeleteChecked();
  // Gives the favourites without a saving period the newest draw's period;
  // true when some were given one.
  bool FillUnknownPeriods();
  // Fills the column 收藏后 from the draws of the list's kind.
  void ShowSince();
  void showEvent(QShowEvent* event) override;
  void RecallSelected();
  bool eventFilter(QObject* watched, QEvent* event) override;

  FavouriteList& list_;
  const DrawHistory& history_;
  Database* database_;
  std::unique_ptr<Ui::FavouritesPage> ui_;
  FavouriteListModel* favourites_ = nullptr;
  std::string drawsKind_;  // the kind whose draws the history holds
};

}  // namespace stellix

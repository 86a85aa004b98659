#pragma once
// SearchPage: the tab "自定义搜索" — the formula search group (分组框3) with
// its kind buttons and setting boxes, the start button, the found-formula
// list, the history view of the current formula and the link that stores it
// as a favourite.
//
// The page only feeds the core and shows it: every box writes the core's
// SearchSettings as the user types, the start button starts and stops the
// core's FormulaSearch, and the history view is the core's
// RebuildFormulaHistory. The search's FormulaSearchRunner brings its rows,
// its end and (sampled a few times a second) the candidate being verified
// to the window thread, so the window never slows the search and never
// waits for it.
//
// Places: the layout measures the group's place on the tab from the top of
// the tab control, its 24-pixel tab strip included; a Qt tab page begins
// below its strip, so the group sits 24 pixels higher in this form (at 8,0)
// and the page shows it whole. Places inside the group are as given.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "domain/StoredRecords.h"
#include "domain/PredictKind.h"

class QLineEdit;
class QRadioButton;

namespace Ui {
class SearchPage;
}

namespace stellix {

class CurrentKind;
class Database;
class DrawHistory;
class FavouriteList;
class FormulaSearch;
class SearchSettings;
struct HistoryColours;

// What the search tab shows and changes.
struct SearchPageSources {
  SearchSettings& searchSettings;
  FormulaSearch& formulaSearch;
  DrawHistory& history;
  FavouriteList& favourites;  // a stored favourite is listed there too
  HistoryColours& historyColours;
  const CurrentKind& kind;  // the table a favourite is stored in
  Database* database;       // may be null: no favourite can then be stored
};

class FormulaSearchRunner;
class FoundFormulaModel;
class HistoryRowsModel;

class SearchPage : public QWidget {
  Q_OBJECT

 public:
  explicit SearchPage(SearchPageSources sources, QWidget* parent = nullptr);
  ~SearchPage() override;  // stops a running search and waits for its workers

  // The start button is enabled once the first load has finished.
  void SetSearchEnabled(bool enabled);

  // The colours of the history box (显示编辑框), 0x00BBGGRR.
  std::uint32_t TextColour() const;
  std::uint32_t BackgroundColour() const;
  // Makes these the core's colours of the history box and shows them.
  void SetDisplayColours(std::uint32_t text, std::uint32_t background);
  // The pickers and the box show the core's colours.
  void ShowHistoryColours();

  // A favourite brought back: its kind and count, the formula in 公式编辑框
  // and its history. Ignored with fewer than 27 draws loaded.
  void Recall(const FavouriteFormula& favourite);

  // Searches started from now on take their candidates from this seed (the
  // same rows as a seeded search of the command line with the same
  // settings); nothing returns to clock-seeded candidates. Not shown in the
  // window: for tests, demonstrations and measurements.
  void SetSearchSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

  // The formula in 公式编辑框, as it stands.
  QString CurrentFormula() const;

  // The period box (开奖期数编辑框) after another page clamped the search's
  // period count to the number of draws (selecting a plan does).
  void ShowPeriodBoxText(const QString& text);

 signals:
  // The search's section of the status bar.
  void statusChanged(const QString& text);
  // A favourite was stored under this category (公式类).
  void favouriteStored(const QString& category);
  // "回测此公式" on a listed row: its formula with the kind and count the
  // search tab shows.
  void backtestRequested(const QString& formula, stellix::PredictKind kind, const QString& count);

 private:
  void WireKinds();
  void WireSettings();
  void ShowKind(PredictKind kind);
  void ShowRunLimits();
  QRadioButton* KindButton(PredictKind kind) const;
  QLineEdit* CountBox(PredictKind kind) const;

  void StartOrStop();
  void SetStartCaption(bool running);

  void OnFoundRowFocused(int row);
  // Writes a formula the user chose (a found row, a favourite) into 公式编辑框.
  void ShowChosenFormula(const std::string& formula);
  void RebuildHistory();
  void StoreFavourite();
  void ApplyDisplayColours();

  bool eventFilter(QObject* watched, QEvent* event) override;

  SearchPageSources sources_;
  std::unique_ptr<Ui::SearchPage> ui_;
  FoundFormulaModel* found_ = nullptr;
  HistoryRowsModel* history_ = nullptr;
  FormulaSearchRunner* runner_ = nullptr;
  std::optional<std::uint32_t> seed_;
};

}  // namespace stellix

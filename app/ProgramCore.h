#pragma once
// ProgramCore: the core objects of one running desktop program, owned in one
// place so that every page and window works on the same draws, settings,
// plans and database. Qt-free: the windows hold a reference to it, show its
// state and turn user events into calls on its members.
//
// Threads: the loader, the formula search and the plan search run on their
// own workers; every member here is safe to use from the window thread while
// they run. StopWorkers() ends them all (each within one candidate or one
// request) and waits, so the database can be closed after it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "app/KindRecords.h"
#include "app/LoadSequence.h"
#include "domain/CurrentKind.h"
#include "draws/DrawHistory.h"
#include "plans/PlanList.h"
#include "plans/PlanSearch.h"
#include "plans/PlanSearchSettings.h"
#include "search/FavouriteList.h"
#include "search/FormulaSearch.h"
#include "search/SearchSettings.h"
#include "storage/Database.h"
#include "storage/SettingsRow.h"

namespace stellix {

class ProgramCore {
 public:
  // `database` may be null (a program without its database runs no load
  // of corrections, plans or favourites); `source` says where draws come from.
  ProgramCore(std::unique_ptr<Database> database, LoadSource source);
  ~ProgramCore();  // stops the workers first
  ProgramCore(const ProgramCore&) = delete;
  ProgramCore& operator=(const ProgramCore&) = delete;

  // The lottery kind text the program shows (彩种透明标签); the table the
  // favourites, plans and corrections of the kind are stored in.
  std::string KindText() const { return kind.Text(); }
  void SetKindText(std::string kindText) { kind.Set(std::move(kindText)); }

  // Asks the load, the formula search and the plan search to stop and waits
  // for each of them.
  void StopWorkers();

  // A kind switch: the kind shown changes, a running plan search ends and
  // stores its list in the kind it ran on, and the plan and favourite lists
  // empty and wait for the new kind's records (nothing can be stored into
  // them until then).
  void BeginKind(const std::string& kindText);
  // The records read for a kind: the lists take them if they still wait for
  // that kind (a late read of an earlier kind changes nothing).
  void TakeKindRecords(KindRecords records);

  // The settings row as the program stands: the kind shown, the history
  // box's colours, 按农历选择波色图 and the plan search's two boxes.
  SettingsRow MakeSettingsRow() const;
  // Takes the kind and, when the row holds them, the display settings from
  // a stored row (a row of four fields or fewer leaves the display settings
  // as they are); the pages then show them.
  void RestoreSettingsRow(const SettingsRow& row);

  Database* database() { return database_.get(); }
  const std::string& server() const { return server_; }

  CurrentKind kind;
  DrawHistory history;
  std::shared_ptr<SearchSettings> searchSettings = std::make_shared<SearchSettings>();
  PlanList plans;
  FavouriteList favourites;       // window thread only
  HistoryColours historyColours;  // window thread only
  PlanSearchSettings planSettings;

 private:
  std::unique_ptr<Database> database_;
  std::string server_;

 public:
  // Declared after the objects they read, so they are destroyed (and their
  // workers stopped) before those objects go.
  FormulaSearch formulaSearch;
  PlanSearch planSearch;
  LoadSequence loads;
};

}  // namespace stellix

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

#include <memory>
#include <mutex>
#include <string>

#include "app/LoadSequence.h"
#include "draws/DrawHistory.h"
#include "plans/PlanList.h"
#include "plans/PlanSearch.h"
#include "plans/PlanSearchSettings.h"
#include "search/FavouriteList.h"
#include "search/FormulaSearch.h"
#include "search/SearchSettings.h"
#include "storage/Database.h"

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
  std::string KindText() const;
  void SetKindText(std::string kindText);

  // Asks the load, the formula search and the plan search to stop and waits
  // for each of them.
  void StopWorkers();

  Database* database() { return database_.get(); }
  const std::string& server() const { return server_; }

  DrawHistory history;
  std::shared_ptr<SearchSettings> searchSettings = std::make_shared<SearchSettings>();
  PlanList plans;
  FavouriteList favourites;  // window thread only
  PlanSearchSettings planSettings;

 private:
  std::unique_ptr<Database> database_;
  std::string server_;
  mutable std::mutex kindMutex_;
  std::string kindText_;

 public:
  // Declared after the objects they read, so they are destroyed (and their
  // workers stopped) before those objects go.
  FormulaSearch formulaSearch;
  PlanSearch planSearch;
  LoadSequence loads;
};

}  // namespace stellix

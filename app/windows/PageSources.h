#pragma once
// The core objects each page of the main window shows, taken from the one
// ProgramCore of the program (the pages themselves never see the whole
// core). The main window builds its pages with these; tests and benchmarks
// build single pages the same way.

#include "app/ProgramCore.h"
#include "plans/windows/ChartPage.h"
#include "search/windows/SearchPage.h"

namespace stellix {

inline ChartPageSources ChartPageSourcesOf(ProgramCore& core) {
  return {core.plans, core.planSearch, core.planSettings, core.history, *core.searchSettings, core.database()};
}

inline SearchPageSources SearchPageSourcesOf(ProgramCore& core) {
  return {*core.searchSettings, core.formulaSearch, core.history,   core.favourites,
          core.historyColours,  core.kind,          core.database()};
}

}  // namespace stellix

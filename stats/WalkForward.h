#pragma once
// The walk-forward test of the formula search: does a formula the search
// lists keep its accuracy on draws it has not seen? For fold f = 1..F the
// newest K x f draws are hidden; the search runs (seeded, on every core) on
// the draws before the cut exactly as it runs on a grid that held only
// those, until it lists L formulas or has tried the candidate cap; then each
// listed formula is back-tested on the K hidden periods right after the cut
// (targets K x f - 1 down to K x (f - 1) of the snapshot, each with the draw
// before it as basis). Each fold reports the listed formulas' mean in-sample
// accuracy, their out-of-sample hits and the chance level of those periods;
// the totals add every fold's out-of-sample periods.
//
// The search's seed is the same for every fold, so a fold's list is what
// `stellix-cli search --seed S --limit L --candidates CAP` lists on the draws
// before its cut, and the whole result is the same for any thread count.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "search/FormulaSearch.h"
#include "search/SearchSettings.h"
#include "stats/Backtest.h"

namespace stellix {

struct WalkForwardOptions {
  int holdout = 10;                        // K: hidden periods per fold
  int folds = 20;                          // F
  std::size_t formulas = 28;               // L: the search's list size
  std::uint32_t seed = 1;                  // the search's seed, the same for every fold
  std::uint64_t candidateCap = 2'000'000;  // candidates per fold at most
  unsigned threads = 0;                    // the search's workers; 0: one per core
  bool lowerWorkerPriority = false;        // as FormulaSearchOptions
};

struct WalkForwardFold {
  int fold = 0;
  std::string cutPeriod;  // the period of the newest draw the fold's search saw
  // Why the fold was not computed (too few draws before its cut); the
  // figures below are then empty.
  std::optional<std::string> skipped;
  std::vector<SearchRow> listed;   // in listing order
  std::optional<double> inSample;  // mean in-sample accuracy of the listed formulas
  // Over every listed formula's K hidden periods.
  BacktestSummary outOfSample;
  std::uint64_t candidates = 0;  // verified by the fold's search
};

struct WalkForwardResult {
  std::vector<WalkForwardFold> folds;  // in fold order, skipped folds included
  int foldsDone = 0;                   // folds computed (not skipped)
  int listed = 0;                      // formulas listed over all folds
  BacktestSummary total;               // every computed fold's out-of-sample periods
  bool stopped = false;                // a stop ended the run; the finished folds are kept
  std::uint64_t candidates = 0;        // verified by all the folds' searches
  double searchSeconds = 0;            // time spent in the searches
};

struct WalkForwardCallbacks {
  // The running fold's search progress, at the search's report interval.
  std::function<void(int fold, std::uint64_t verified)> onProgress;
  // Each fold as it is finished or skipped.
  std::function<void(const WalkForwardFold& fold)> onFold;
};

// Why these settings cannot be walked forward over `draws` draws: a hold-out,
// fold count, list size or candidate cap below 1, a period count below 3,
// a reference count below 1, or K x F reaching the oldest draw (at least
// one draw must stay before the last cut). Nothing when they can.
std::optional<std::string> WalkForwardProblem(std::size_t draws, const SearchSettingsValues& settings,
                                              const WalkForwardOptions& options);

// Runs the folds in order on this thread (each fold's search on its own
// workers). A stop request ends the running fold's search and the run; the
// unfinished fold is dropped and the finished ones kept. Throws
// std::invalid_argument with WalkForwardProblem's text for bad settings,
// and std::runtime_error when a search fails.
WalkForwardResult RunWalkForward(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                 const SearchSettingsValues& settings, const WalkForwardOptions& options,
                                 std::stop_token stop = {}, const WalkForwardCallbacks& callbacks = {});

}  // namespace stellix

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
//
// A control group answers whether the search's choice is worth anything:
// in every fold, besides the L listed formulas, L candidates of the same
// seeded stream are taken without any search and verified on the same
// hidden periods. Fold f's controls are the candidates numbered CAP +
// (f - 1) x L .. CAP + f x L - 1, past every number a fold's search can
// try, so no control is ever a listed formula and each fold has its own.
// The folds hide different draws, so their differences "listed minus
// control" are independent, and the verdict tests them (FoldComparison).
// The pooled p-value over every listed formula's periods is kept, but the
// formulas of one fold share their periods, so it is only an upper bound of
// the significance.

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
#include "stats/FoldComparison.h"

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
  std::vector<std::string> control;    // the fold's L control formulas
  BacktestSummary controlOutOfSample;  // over every control formula's K hidden periods
  // The listed formulas' out-of-sample accuracy minus the controls', in
  // percentage points; nothing when either has no verified period.
  std::optional<double> difference;
  std::uint64_t candidates = 0;  // verified by the fold's search
};

struct WalkForwardResult {
  std::vector<WalkForwardFold> folds;  // in fold order, skipped folds included
  int foldsDone = 0;                   // folds computed (not skipped)
  int listed = 0;                      // formulas listed over all folds
  BacktestSummary total;               // every computed fold's out-of-sample periods
  BacktestSummary controlTotal;        // the same for the control formulas
  FoldComparison comparison;           // the folds' differences, tested
  int tableYear = 0;                   // the lunar year of the attribute table the searches used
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
// What the walk-forward's numbers mean, in plain words, after its totals:
// the control group's accuracy, the folds' mean difference and how many
// folds went either way, the sign test and the t-test with the verdict
// (FoldVerdictText), the pooled p-value named as the upper bound of the
// significance it is, and the year of the attribute table the searches
// used: "随机公式 40.91%；每折列出减随机平均 +0.93 个百分点（11 折更好，8 折更差）；
// 符号检验 p 0.41，t 检验 p 0.38：列出的公式在样本外不比随机公式好（p 0.38）；合并
// p 值 0.061 只是显著性的上限（同一折的公式共用开奖期）；生肖表 2025 年".
std::string WalkForwardVerdictText(const WalkForwardResult& result);

// Control formula j (0..L-1) of fold f (1..F).
std::string ControlFormula(const WalkForwardOptions& options, int fold, std::size_t j);

WalkForwardResult RunWalkForward(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                 const SearchSettingsValues& settings, const WalkForwardOptions& options,
                                 std::stop_token stop = {}, const WalkForwardCallbacks& callbacks = {});

}  // namespace stellix

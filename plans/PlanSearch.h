#pragma once
// PlanSearch: builds plans from random formulas. It fills the five slots of
// a plan in order (20 special numbers, 5 zodiacs, 2 heads, 4 tails,
// 2 colour waves); a candidate formula is scored for the slot being filled
// over the same period pairs as a plan verification, and kept when its
// accuracy exceeds the threshold by more than kNumberMargin. A finished plan is
// appended to the plan list at once, named "方案"; the search goes on with a
// new plan until it is stopped or the list holds the plan limit (10). At its
// end a partial plan is discarded, the list is renumbered 方案1, 方案2, ...
// and stored through the plan list row.
//
// The work runs on one CancellableWorker. Stop() only asks: the worker finishes
// the candidate in hand, then renumbers and stores. Only one search runs at
// a time: Start while a worker has not ended (running, or stopping and not
// yet stored) is refused with Busy, so the caller's button stays as it is
// and a later click starts the search once the first has ended. A full list
// is refused with TooManyPlans before that, as the click shows the message
// whether or not a stopped search is still finishing.
//
// Callbacks run on the worker thread; they may call Stop() but must not
// call Start() or Wait() nor wait for a thread that does. Whatever the
// work throws ends the search as failed: onEnd is still called once, with
// `failure` holding the cause, and nothing escapes the worker.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "plans/PlanList.h"
#include "search/PeriodDraws.h"
#include "search/SearchInputs.h"
#include "plans/PlanSearchSettings.h"
#include "work/CancellableWorker.h"

namespace stellix {

// The message shown instead of starting when the list is full.
inline constexpr std::string_view kTooManyPlansMessage = "只能保存10个方案，请双击删除部分方案后再搜索新方案。";
inline constexpr std::size_t kPlanLimit = 10;

// The candidate in hand, for 公式编辑框1 and 准确标签1.
struct PlanCandidate {
  std::string formula;
  int slot = 1;                   // 1..5: the plan text field it was scored for
  std::optional<float> accuracy;  // nothing when no period pair exists
  std::string accuracyText;       // "%.6g" of the accuracy; empty without one
  bool accepted = false;
};

// A complete plan the search appended to the list.
struct FoundPlan {
  std::size_t index = 0;  // its index in the list when appended
  PlanItem item;          // as appended: named "方案"
  // The accuracy each formula had when it was accepted, fields 1..5.
  std::array<float, 5> accuracies{};
};

struct PlanSearchEnd {
  std::uint64_t candidates = 0;  // formulas scored
  std::size_t plansAdded = 0;    // complete plans appended
  int discardedFormulas = 0;     // formulas of the partial plan dropped at the end
  bool reachedLimit = false;     // ended because the list was full
  bool stored = false;           // the list reached the plan list row
  std::string failure;           // "" unless the work threw: the cause
};

struct PlanSearchCallbacks {
  std::function<void(const PlanCandidate&)> onCandidate;
  std::function<void(const FoundPlan&)> onPlanAdded;
  std::function<void(const PlanSearchEnd&)> onEnd;
};

struct PlanSearchOptions {
  // With a seed the formulas come from FormulaGenerator::Seeded(seed): the
  // same settings and draws give the same plans.
  std::optional<std::uint32_t> seed;
  std::size_t planLimit = kPlanLimit;
  // Ends the search after this many candidates, as a stop would (0: no
  // limit); for scripts and benchmarks.
  std::uint64_t candidateLimit = 0;
  // onCandidate is called at most this often (a display needs a few
  // updates a second, not one per candidate); zero reports every candidate.
  std::chrono::milliseconds candidateInterval{100};
};

enum class PlanSearchStart {
  Started,
  TooManyPlans,  // the list holds the plan limit or more: show kTooManyPlansMessage
  Busy,          // a search has not ended yet
};

// Hits and misses of one formula for one slot over the verified pairs of
// P periods (VerifiedPairCount). `prediction` is the caller's scratch text.
struct SlotTally {
  int hits = 0;
  int misses = 0;
};
SlotTally ScorePlanFormula(std::string_view formula, int slot, const DrawRows& draws, const NumberAttributeTable& table,
                           int periods, std::string& prediction);
// The same over rows already read for the slot's kind (PlanRows of them), as
// the plan search keeps them from candidate to candidate.
SlotTally ScorePlanFormula(std::string_view formula, int slot, const PeriodDraws& read, int periods,
                           std::string& prediction);
// The rows a plan formula's score over P periods reads.
std::size_t PlanRows(int periods, const DrawRows& draws);

class PlanSearch {
 public:
  PlanSearch(PlanList& list, const PlanSearchSettings& settings, SearchInputsProvider inputs, StorePlanListFn store);
  // Asks a running search to stop and waits until it has stored its list.
  ~PlanSearch();
  PlanSearch(const PlanSearch&) = delete;
  PlanSearch& operator=(const PlanSearch&) = delete;

  PlanSearchStart Start(PlanSearchCallbacks callbacks, PlanSearchOptions options = {});
  // Asks the worker to end after the candidate in hand; returns at once.
  void Stop();
  // True from Start until the worker has reported its end.
  bool Active() const;
  // Waits until the current search, if any, has ended.
  void Wait();
  // Formulas the current (or last) search has scored so far, read at any
  // time: a window works out its rate from it without asking for a report
  // of every candidate.
  std::uint64_t Candidates() const;

 private:
  void Run(std::stop_token stop, const PlanSearchCallbacks& callbacks, const PlanSearchOptions& options);

  PlanList& list_;
  const PlanSearchSettings& settings_;
  SearchInputsProvider inputs_;
  StorePlanListFn store_;

  std::mutex startMutex_;  // one Start at a time: the checks and the start go together
  std::atomic<bool> active_{false};
  std::atomic<std::uint64_t> candidates_{0};
  CancellableWorker worker_;  // declared last: stopped before the members it uses go
};

}  // namespace stellix

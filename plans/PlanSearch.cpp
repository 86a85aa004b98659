#include "plans/PlanSearch.h"

#include <algorithm>
#include <array>
#include <memory>

#include "plans/PlanText.h"
#include "plans/PlanVerification.h"
#include "search/FormulaGenerator.h"
#include "search/FormulaVerification.h"
#include "text/NumberMargin.h"

namespace stellix {
namespace {}  // namespace

std::size_t PlanRows(int periods, const DrawRows& draws) {
  const std::size_t pairs = VerifiedPairCount(periods, draws.size());
  return pairs == 0 ? 0 : pairs + 1;
}

SlotTally ScorePlanFormula(std::string_view formula, int slot, const DrawRows& draws, const NumberAttributeTable& table,
                           int periods, std::string& prediction) {
  const PlanSlot role = kPlanSlots[static_cast<std::size_t>(slot - 1)];
  return ScorePlanFormula(formula, slot, PeriodDraws(draws, PlanRows(periods, draws), table, role.kind), periods,
                          prediction);
}

SlotTally ScorePlanFormula(std::string_view formula, int slot, const PeriodDraws& read, int periods,
                           std::string& prediction) {
  const PlanSlot role = kPlanSlots[static_cast<std::size_t>(slot - 1)];
  SlotTally tally;
  // Never more pairs than the rows read hold.
  const std::size_t pairs =
      std::min(VerifiedPairCount(periods, read.Draws().size()), read.size() == 0 ? 0 : read.size() - 1);
  PredictPeriodPairs(
      formula, read, pairs, role.count, prediction,
      [&tally](std::size_t, std::string_view, bool hit) {
        ++(hit ? tally.hits : tally.misses);
        return true;
      },
      PredictionText::OnlyForHits);
  return tally;
}

PlanSearch::PlanSearch(PlanList& list, const PlanSearchSettings& settings, SearchInputsProvider inputs,
                       StorePlanListFn store)
    : list_(list), settings_(settings), inputs_(std::move(inputs)), store_(std::move(store)) {}

PlanSearch::~PlanSearch() {
  Stop();
  Wait();
}

PlanSearchStart PlanSearch::Start(PlanSearchCallbacks callbacks, PlanSearchOptions options) {
  std::lock_guard lock(startMutex_);
  // The click checks the plan count first: a full list gives its message
  // even while a stopped search is still finishing.
  if (list_.Count() >= options.planLimit) return PlanSearchStart::TooManyPlans;
  if (active_.load()) return PlanSearchStart::Busy;
  // Between a kind switch and the arrival of the kind's list there is no
  // list to add plans to.
  if (!list_.Ready()) return PlanSearchStart::Busy;

  active_.store(true);
  candidates_.store(0, std::memory_order_relaxed);
  auto shared = std::make_shared<PlanSearchCallbacks>(std::move(callbacks));
  // The worker joins the previous search, which has reported its end and
  // is only exiting.
  worker_.Start([this, shared, options](std::stop_token stop) { Run(stop, *shared, options); },
                [this, shared](const std::string& what) {
                  // The work threw: the search ends here, reporting why.
                  PlanSearchEnd end;
                  end.failure = what;
                  if (shared->onEnd) shared->onEnd(end);
                  active_.store(false);
                });
  return PlanSearchStart::Started;
}

void PlanSearch::Stop() { worker_.Cancel(); }

bool PlanSearch::Active() const { return active_.load(); }

void PlanSearch::Wait() { worker_.Wait(); }

std::uint64_t PlanSearch::Candidates() const { return candidates_.load(std::memory_order_relaxed); }

void PlanSearch::Run(std::stop_token stop, const PlanSearchCallbacks& callbacks, const PlanSearchOptions& options) {
  FormulaGenerator generator = options.seed ? FormulaGenerator::Seeded(*options.seed) : FormulaGenerator();
  static const NumberAttributeTable kUnbuilt;
  static const DrawRows kNoDraws;

  PlanSearchEnd end;
  int slot = 1;
  std::string partialPlan;
  std::array<float, 5> accuracies{};
  PlanCandidate candidate;
  std::string prediction;
  auto nextReport = std::chrono::steady_clock::time_point::min();
  SearchInputs readFrom;
  std::array<PeriodDraws, 5> read;

  while (!stop.stop_requested()) {
    const PlanSearchValues values = settings_.Read();
    generator.Generate(candidate.formula);
    const SearchInputs inputs = inputs_ ? inputs_() : SearchInputs{};
    const DrawRows& draws = inputs.draws ? *inputs.draws : kNoDraws;
    const NumberAttributeTable& table = inputs.table ? *inputs.table : kUnbuilt;
    // Each slot's rows are read again only when the draws, the table or the
    // periods change. The inputs they were read from are kept, and a change
    // of inputs forgets every slot's rows, so that a row read always
    // belongs to a snapshot still held.
    if (inputs.draws != readFrom.draws || inputs.table != readFrom.table) {
      readFrom = inputs;
      read = {};
    }
    PeriodDraws& slotRead = read[static_cast<std::size_t>(slot - 1)];
    const PlanSlot role = kPlanSlots[static_cast<std::size_t>(slot - 1)];
    const std::size_t rows = PlanRows(values.periods, draws);
    if (!slotRead.Holds(draws, rows, table, role.kind)) slotRead = PeriodDraws(draws, rows, table, role.kind);
    const SlotTally tally = ScorePlanFormula(candidate.formula, slot, slotRead, values.periods, prediction);
    ++end.candidates;
    candidates_.store(end.candidates, std::memory_order_relaxed);
    candidate.slot = slot;
    candidate.accuracy = AccuracyOf(tally.hits, tally.misses);
    candidate.accepted = AccuracyExceedsThreshold(candidate.accuracy, values.threshold);

    if (callbacks.onCandidate) {
      const auto now = std::chrono::steady_clock::now();
      if (options.candidateInterval.count() <= 0 || now >= nextReport) {
        candidate.accuracyText = candidate.accuracy ? AccuracyText(*candidate.accuracy) : std::string();
        callbacks.onCandidate(candidate);
        nextReport = now + options.candidateInterval;
      }
    }

    if (candidate.accepted) {
      partialPlan += '|';
      partialPlan += candidate.formula;
      accuracies[static_cast<std::size_t>(slot - 1)] = *candidate.accuracy;
      if (slot == 5) {
        FoundPlan found{0, {std::string(kUnnumberedPlanName), partialPlan}, accuracies};
        found.index = list_.Append(found.item);
        ++end.plansAdded;
        if (callbacks.onPlanAdded) callbacks.onPlanAdded(found);
        partialPlan.clear();
        slot = 1;
      } else {
        ++slot;
      }
    }
    // Between plans, a full list ends the search (plans the user added
    // meanwhile count too).
    if (slot == 1 && list_.Count() >= options.planLimit) {
      end.reachedLimit = true;
      break;
    }
    if (options.candidateLimit != 0 && end.candidates >= options.candidateLimit) break;
  }

  end.discardedFormulas = slot - 1;
  list_.Renumber();
  end.stored = list_.Store(store_);
  if (callbacks.onEnd) callbacks.onEnd(end);
  active_.store(false);
}

}  // namespace stellix

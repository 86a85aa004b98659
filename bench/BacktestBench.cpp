// The back-test's costs on the real Hong Kong history: one formula over
// every period with its chance level and exact p-value, and the
// walk-forward's candidate rate against the plain search with the same
// settings (the search tab's defaults: special number, count 20, P 20,
// minimum 70, 28 formulas, seed 1, both cores).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "search/FormulaSearch.h"
#include "stats/Backtest.h"
#include "stats/WalkForward.h"

namespace {

using namespace stellix;

struct HongKong {
  DrawSnapshot draws;
  AttributeTablePtr table;
};

// Nothing when the real draws are missing: these figures mean nothing on
// made-up draws.
const HongKong* RealHongKong() {
  static const std::unique_ptr<HongKong> loaded = []() -> std::unique_ptr<HongKong> {
    const std::string path = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
    if (!std::filesystem::exists(path)) return nullptr;
    DrawHistory history([] { return CivilDate{2025, 12, 28}; });
    AppendDraws(history, ReadDrawCsvFile(path));
    return std::make_unique<HongKong>(HongKong{history.Snapshot(), history.CurrentTable()});
  }();
  return loaded.get();
}

void BM_BacktestWholeHistory(benchmark::State& state) {
  const HongKong* hk = RealHongKong();
  if (hk == nullptr) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  const auto kind = static_cast<PredictKind>(state.range(0));
  const int count = DefaultReferenceCount(kind);
  int periods = 0;
  for (auto _ : state) {
    BacktestResult result =
        RunBacktest("A3B*2-C", *hk->draws, *hk->table, kind, count, static_cast<int>(hk->draws->size()), 20);
    periods = result.summary.periods;
    benchmark::DoNotOptimize(result);
  }
  state.counters["periods"] = periods;
  state.SetLabel(std::string(PredictKindCommandName(kind)));
}
BENCHMARK(BM_BacktestWholeHistory)->DenseRange(0, 4)->ArgName("kind")->Unit(benchmark::kMillisecond);

constexpr std::uint64_t kCandidatesPerFold = 40000;
constexpr int kFolds = 3;

// Candidates per second of a walk-forward: every fold's search to its cap
// or its 28 formulas, the out-of-sample back-tests included in the time.
void BM_WalkForwardCandidateRate(benchmark::State& state) {
  const HongKong* hk = RealHongKong();
  if (hk == nullptr) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  WalkForwardOptions options;
  options.folds = kFolds;
  options.candidateCap = kCandidatesPerFold;
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    const WalkForwardResult result = RunWalkForward(hk->draws, hk->table, SearchSettingsValues{}, options);
    candidates += result.candidates;
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkForwardCandidateRate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The plain search with the same settings on the whole history, for the
// same number of candidates.
void BM_PlainSearchCandidateRate(benchmark::State& state) {
  const HongKong* hk = RealHongKong();
  if (hk == nullptr) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  FormulaSearch search(std::make_shared<SearchSettings>(), [hk] { return SearchInputs{hk->draws, hk->table}; });
  std::uint64_t candidates = 0;
  for (auto _ : state) {
    for (int fold = 0; fold < kFolds; ++fold) {
      FormulaSearchOptions options;
      options.seed = 1;
      options.candidateLimit = kCandidatesPerFold;
      search.Start(options, {});
      search.Wait();
      candidates += search.Verified();
    }
  }
  state.counters["candidates_per_second"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSearchCandidateRate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

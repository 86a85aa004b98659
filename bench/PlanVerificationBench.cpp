// One plan verification (the grid of VerifyPlan and the chart of its
// prediction row) on the real Hong Kong draws, and the plan search's scoring
// of one candidate.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "plans/PlanSearch.h"
#include "plans/PlanVerification.h"
#include "search/FormulaGenerator.h"

namespace {

struct RealDraws {
  stellix::DrawSnapshot draws;
  stellix::AttributeTablePtr table;  // the table loading them leaves current
};

const RealDraws& LoadRealDraws() {
  static const RealDraws loaded = [] {
    RealDraws result;
    const std::string path = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
    if (!std::filesystem::exists(path)) return result;
    stellix::DrawHistory history;
    stellix::AppendDraws(history, stellix::ReadDrawCsvFile(path));
    result.draws = history.Snapshot();
    result.table = history.CurrentTable();
    return result;
  }();
  return loaded;
}

// Formulas of the generator's shape, one per field.
constexpr const char* kPlan = "|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E";

void BM_VerifyPlan(benchmark::State& state) {
  const RealDraws& real = LoadRealDraws();
  if (!real.draws) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  const int periods = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto verification = stellix::VerifyPlan(real.draws, real.table, kPlan, periods);
    benchmark::DoNotOptimize(stellix::ShowPlanRow(*verification, 1));
  }
  state.counters["predictions"] = 5.0 * periods;
}
BENCHMARK(BM_VerifyPlan)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PlanSearchCandidate(benchmark::State& state) {
  const RealDraws& real = LoadRealDraws();
  if (!real.draws) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  stellix::FormulaGenerator generator = stellix::FormulaGenerator::Seeded(5);
  std::string formula;
  std::string prediction;
  int slot = 0;
  for (auto _ : state) {
    generator.Generate(formula);
    slot = slot % 5 + 1;
    benchmark::DoNotOptimize(stellix::ScorePlanFormula(formula, slot, *real.draws, *real.table, 20, prediction));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanSearchCandidate)->Unit(benchmark::kMicrosecond);

}  // namespace

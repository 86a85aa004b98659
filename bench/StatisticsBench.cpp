// The statistics and the trend grid over the whole real Hong Kong history
// (4288 draws from 1993 on): all nine items' statistics together, and the
// trend grid's model built for every draw.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "stats/ItemStatistics.h"
#include "stats/TrendGrid.h"

namespace {

stellix::DrawSnapshot RealHongKongHistory() {
  const std::string path = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
  if (!std::filesystem::exists(path)) return nullptr;
  stellix::DrawHistory history;
  stellix::AppendDraws(history, stellix::ReadDrawCsvFile(path));
  return history.Snapshot();
}

void BM_StatisticsAllNineItemsWholeHistory(benchmark::State& state) {
  const stellix::DrawSnapshot draws = RealHongKongHistory();
  if (!draws) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  for (auto _ : state) {
    const stellix::AttributeTablePtr table = stellix::TableOfNewestDraw(*draws);
    for (const stellix::StatItemKindNames& names : stellix::kStatItemKindNames)
      benchmark::DoNotOptimize(stellix::ComputeItemStatistics(*draws, names.kind, draws->size(), *table));
  }
  state.counters["draws"] = static_cast<double>(draws->size());
}
BENCHMARK(BM_StatisticsAllNineItemsWholeHistory)->Unit(benchmark::kMillisecond);

// Arg: the kind (0 特码, 1 平码 ...), the widest two being 特码 and 平码.
void BM_TrendGridWholeHistory(benchmark::State& state) {
  const stellix::DrawSnapshot draws = RealHongKongHistory();
  if (!draws) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  const auto kind = static_cast<stellix::StatItemKind>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(stellix::BuildTrendGrid(*draws, kind, draws->size()));
  state.counters["draws"] = static_cast<double>(draws->size());
}
BENCHMARK(BM_TrendGridWholeHistory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

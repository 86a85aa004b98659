// Filling the draw history with the real Hong Kong results (4288 draws from
// 1993 on): the part of a load that comes after the transfer and parsing.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"

namespace {

// Reads the real draw file into period and number-text pairs, the numbers joined by commas without
// padding (7, 12 and 49 give "7,12,49"); an absent file gives an empty list, which the benchmark
// treats as missing draws.
std::vector<std::pair<std::string, std::string>> RealHongKongDraws() {
  const std::string path = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
  if (!std::filesystem::exists(path)) return {};
  std::vector<std::pair<std::string, std::string>> draws;
  for (const stellix::FeedDraw& draw : stellix::ReadDrawCsvFile(path)) {
    std::string numbers;
    for (int number : draw.numbers) numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
    draws.emplace_back(draw.period, numbers);
  }
  return draws;
}

void BM_DrawHistoryLoadRealHongKongDraws(benchmark::State& state) {
  const auto draws = RealHongKongDraws();
  if (draws.empty()) {
    state.SkipWithError("../shared/data/hk-draws.csv is missing");
    return;
  }
  // Replaces the numbers of the 11th and 501st draws in file order, so the file must hold at least
  // 501 draws.
  const std::vector<stellix::DrawCorrection> corrections = {{draws[10].first, "01,02,03,04,05,06,07"},
                                                            {draws[500].first, "08,09,10,11,12,13,14"}};
  stellix::DrawHistory history;
  for (auto _ : state) {
    // Each iteration refills an empty history, so no appends meet the previous run's periods.
    history.Clear();
    for (const auto& [period, numbers] : draws) history.AppendDraw(period, numbers);
    history.ApplyCorrections(corrections);
    // The snapshot is taken in the loop, so its cost counts as part of a load.
    benchmark::DoNotOptimize(history.Snapshot());
  }
  state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_DrawHistoryLoadRealHongKongDraws)->Unit(benchmark::kMillisecond);

}  // namespace

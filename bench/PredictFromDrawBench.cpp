// PredictFromDraw on generated formulas, per kind, and one whole candidate of
// the default search (18 number predictions at count 20).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "formula/FormulaEvaluator.h"
#include "formula/PredictFromDraw.h"
#include "search/FormulaGenerator.h"

namespace stellix {
namespace {

// Built once: 4096 generated formulas and 64 random draws, each seven two-digit numbers from 1 to
// 49 written as 14 digits (7 becomes "07"), with the attribute table for 2024.
struct Fixture {
  std::vector<std::string> formulas;
  std::vector<std::string> draws;
  AttributeTablePtr table = NumberAttributeTable::ForYear(2024);

  Fixture() {
    auto generator = FormulaGenerator::Seeded(2024);
    for (int i = 0; i < 4096; ++i) formulas.push_back(generator.Generate());
    std::mt19937 random(7);
    for (int i = 0; i < 64; ++i) {
      std::string draw;
      for (int k = 0; k < 7; ++k) {
        const int n = 1 + static_cast<int>(random() % 49);
        draw += static_cast<char>('0' + n / 10);
        draw += static_cast<char>('0' + n % 10);
      }
      draws.push_back(draw);
    }
  }
};

const Fixture& Data() {
  // A function-local static, so the fixture is built on first use and then shared by every
  // benchmark.
  static const Fixture fixture;
  return fixture;
}

void BM_Predict(benchmark::State& state, PredictKind kind, int count) {
  const Fixture& f = Data();
  std::string out;
  // Warm up the output and the thread's scratch space, then count.
  for (std::size_t w = 0; w < f.formulas.size(); ++w)
    PredictFromDraw(f.formulas[w], f.draws[w % f.draws.size()], count, kind, *f.table, out);
  // Counted only after the warm-up, so the counter shows steady-state allocations per iteration
  // (kAvgIterations divides by iterations).
  const std::size_t allocationsBefore = bench::AllocationCount();
  std::size_t i = 0;
  for (auto _ : state) {
    // 4096 is a multiple of 64, so a formula always meets the same draw: formula 100 always gets
    // draw 36.
    PredictFromDraw(f.formulas[i % f.formulas.size()], f.draws[i % f.draws.size()], count, kind, *f.table, out);
    benchmark::DoNotOptimize(out.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Predict, numbers_20, PredictKind::Numbers, 20);
BENCHMARK_CAPTURE(BM_Predict, zodiac_5, PredictKind::Zodiac, 5);
BENCHMARK_CAPTURE(BM_Predict, head_2, PredictKind::Head, 2);
BENCHMARK_CAPTURE(BM_Predict, tail_4, PredictKind::Tail, 4);
BENCHMARK_CAPTURE(BM_Predict, colour_2, PredictKind::Colour, 2);

// One candidate of the default search: 18 predictions on consecutive draws,
// each tested against the next draw's special number.
void BM_DefaultCandidate(benchmark::State& state) {
  const Fixture& f = Data();
  std::string out;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const std::string& formula = f.formulas[i++ % f.formulas.size()];
    // t runs 19 down to 2, giving 18 predictions; draw t is the input and draw t-1 the next draw.
    for (int t = 19; t >= 2; --t) {
      PredictFromDraw(formula, f.draws[static_cast<std::size_t>(t)], 20, PredictKind::Numbers, *f.table, out);
      // Offsets 12 and 13 hold the seventh number, taken as the special number; a hit is counted
      // when its two digits appear anywhere in the prediction text.
      hits += out.find(std::string_view(f.draws[static_cast<std::size_t>(t - 1)]).substr(12, 2)) != std::string::npos;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DefaultCandidate);

// The full evaluator on a generated formula (the path user formulas take).
void BM_FullEvaluator(benchmark::State& state) {
  const Fixture& f = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string formula = f.formulas[i++ % f.formulas.size()];
    // Every letter A to G becomes the digit 7, so "A3B*2-C" is evaluated as "737*2-7"; the copy
    // keeps the fixture unchanged.
    for (char& c : formula)
      if (c >= 'A' && c <= 'G') c = '7';
    // A new evaluator each iteration, so its construction is timed with the evaluation.
    FormulaEvaluator evaluator;
    benchmark::DoNotOptimize(evaluator.Evaluate(formula));
  }
}
BENCHMARK(BM_FullEvaluator);

}  // namespace
}  // namespace stellix

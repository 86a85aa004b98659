// The evaluator on large formulas of the shapes that once grew faster than
// their length: nested calls, long sums, runs of commas and joins; and on the
// shapes that make the most tokens per byte, with the most heap bytes each
// evaluation held.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "formula/FormulaEvaluator.h"

namespace {

std::string Repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

void EvaluateShape(benchmark::State& state, const std::string& formula) {
  for (auto _ : state) benchmark::DoNotOptimize(stellix::FormulaEvaluator().Evaluate(formula));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * formula.size()));
}

void BM_EvaluateNestedCalls(benchmark::State& state) {
  EvaluateShape(state, Repeated("f(", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_EvaluateNestedCalls)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_EvaluateLongSum(benchmark::State& state) {
  EvaluateShape(state, Repeated("1+", static_cast<std::size_t>(state.range(0))) + "1");
}
BENCHMARK(BM_EvaluateLongSum)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_EvaluateJoins(benchmark::State& state) {
  EvaluateShape(state, Repeated("\"x\"$", static_cast<std::size_t>(state.range(0))) + "\"x\"");
}
BENCHMARK(BM_EvaluateJoins)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

// Evaluates formula, reporting the peak heap bytes of one evaluation beyond
// those held before it, in bytes and per formula byte.
void EvaluateMeasuringHeap(benchmark::State& state, const std::string& formula) {
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = stellix::bench::HeapLiveBytes();
    stellix::bench::ResetHeapPeak();
    benchmark::DoNotOptimize(stellix::FormulaEvaluator().Evaluate(formula));
    peak = stellix::bench::HeapPeakBytes() - before;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * formula.size()));
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(formula.size());
}

// The formula made of piece repeated to state.range(0) bytes, then last.
void EvaluateLargeShape(benchmark::State& state, std::string_view piece, std::string_view last) {
  std::string formula = Repeated(piece, static_cast<std::size_t>(state.range(0)) - last.size());
  formula += last;
  EvaluateMeasuringHeap(state, formula);
}

// "a"$("a"$("a"$(...))) of state.range(0) bytes: each join puts a short text
// in front of the long value of the group on its right.
void BM_LargeRightNestedJoins(benchmark::State& state) {
  const std::size_t depth = static_cast<std::size_t>(state.range(0)) / 6;
  std::string formula;
  formula.reserve(6 * depth + 3);
  for (std::size_t k = 0; k < depth; ++k) formula += "\"a\"$(";
  formula += "\"a\"";
  formula.append(depth, ')');
  EvaluateMeasuringHeap(state, formula);
}

void BM_LargeSum(benchmark::State& state) { EvaluateLargeShape(state, "1+", "1"); }
void BM_LargeCommas(benchmark::State& state) { EvaluateLargeShape(state, ",", ""); }
void BM_LargeMinusRun(benchmark::State& state) { EvaluateLargeShape(state, "-", ""); }
void BM_LargeNames(benchmark::State& state) { EvaluateLargeShape(state, "a+", "a"); }
void BM_LargeNestedCalls(benchmark::State& state) { EvaluateLargeShape(state, "f(", ""); }
void BM_LargeJoins(benchmark::State& state) { EvaluateLargeShape(state, "\"x\"$\"y\"$", "\"x\""); }

BENCHMARK(BM_LargeSum)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeCommas)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeMinusRun)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeNames)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeNestedCalls)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeJoins)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeRightNestedJoins)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Short formulas of the kinds a search evaluates by the million.
void BM_EvaluateShortFormulas(benchmark::State& state) {
  const std::string formulas[] = {"(12+7)*3%49",        "\"ab\"$1$2==\"ab12\"", "f(1,2)+x*3-4/7",
                                  "!(1<2)||3>=3&&-5<0", "1.5*2-0.25/3",         "[3+4]*{5-1}\\2"};
  std::size_t i = 0;
  for (auto _ : state) {
    stellix::FormulaEvaluator evaluator;
    benchmark::DoNotOptimize(evaluator.Evaluate(formulas[i++ % std::size(formulas)]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateShortFormulas);

}  // namespace

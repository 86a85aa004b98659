// The evaluator on large formulas of the shapes that once grew faster than
// their length: nested calls, long sums, runs of commas and joins.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

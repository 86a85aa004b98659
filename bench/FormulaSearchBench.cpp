// The formula search's costs on the real Hong Kong draws (a generated
// 100-draw history when ../shared/data is missing): one candidate of the
// default search (special number, count 20, P 20: 18 predictions), the
// search engine on one and two workers, and one history view. The compiled
// verification and the text path it replaces (PredictFromDraw and a
// substring hit test for every period) are measured side by side, per kind
// and on one and two threads, so their ratio comes from one run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "search/FormulaGenerator.h"
#include "search/FormulaHistoryView.h"
#include "search/FormulaSearch.h"
#include "search/FormulaVerification.h"
#include "text/NumberText.h"

namespace {

using namespace stellix;

struct BenchInputs {
  DrawSnapshot draws;
  AttributeTablePtr table;
  bool real = false;
};

const BenchInputs& Inputs() {
  static const BenchInputs inputs = [] {
    BenchInputs loaded;
    DrawHistory history([] { return CivilDate{2025, 12, 28}; });
    const std::string path = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
    if (std::filesystem::exists(path)) {
      loaded.real = true;
      AppendDraws(history, ReadDrawCsvFile(path));
    } else {
      for (int i = 0; i < 100; ++i) {
        std::string numbers;
        for (int k = 0; k < 7; ++k) numbers += (k ? "," : "") + std::to_string((i * 13 + k * 7) % 49 + 1);
        history.AppendDraw(std::to_string(2025100 - i), numbers);
      }
    }
    loaded.draws = history.Snapshot();
    loaded.table = history.CurrentTable();
    return loaded;
  }();
  return inputs;
}

// A fixed set of generator candidates, so every run measures the same work.
const std::vector<std::string>& Candidates() {
  static const std::vector<std::string> candidates = [] {
    std::vector<std::string> formulas;
    for (std::uint64_t i = 0; i < 4096; ++i) {
      formulas.push_back(FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(1, i)).Generate());
    }
    return formulas;
  }();
  return candidates;
}

void Label(benchmark::State& state) {
  state.SetLabel(Inputs().real ? "real draws" : "generated draws (../shared/data missing)");
}

// Every period predicted: 18 predictions per candidate.
void BM_FormulaCandidateAllPeriods(benchmark::State& state) {
  const BenchInputs& inputs = Inputs();
  const auto& candidates = Candidates();
  std::string prediction;
  const PeriodDraws read(*inputs.draws, PeriodRows(20, *inputs.draws), *inputs.table, PredictKind::Numbers);
  std::size_t i = 0;
  for (auto _ : state) {
    const VerificationTally tally = VerifyFormula(candidates[i++ % candidates.size()], read, 20, 20, prediction);
    benchmark::DoNotOptimize(tally);
  }
  state.SetItemsProcessed(state.iterations());
  Label(state);
}
BENCHMARK(BM_FormulaCandidateAllPeriods)->Threads(1)->Threads(2)->UseRealTime();

// As the default search decides it (minimum 70): a candidate stops being
// verified once its misses rule out the minimum.
void BM_FormulaCandidateDefaultSearch(benchmark::State& state) {
  const BenchInputs& inputs = Inputs();
  const auto& candidates = Candidates();
  SearchSettings settings;
  const CandidateSettings judged = settings.ReadForCandidate(inputs.draws->size());
  const int mostMisses = judged.MostMissesToQualify(VerifiedPeriods(judged.period.periods, *inputs.draws));
  std::string prediction;
  // The rows read once, as a search's worker keeps them.
  const PeriodDraws read(*inputs.draws, PeriodRows(judged.period.periods, *inputs.draws), *inputs.table,
                         judged.predictKind);
  std::size_t i = 0;
  std::int64_t predictions = 0;
  for (auto _ : state) {
    const VerificationTally tally = VerifyFormula(candidates[i++ % candidates.size()], read, judged.count,
                                                  judged.period.periods, prediction, mostMisses);
    predictions += tally.hits + tally.misses;
    benchmark::DoNotOptimize(tally);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["predictions_per_candidate"] =
      static_cast<double>(predictions) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  Label(state);
}
BENCHMARK(BM_FormulaCandidateDefaultSearch);

// The text path: every period's prediction text built by PredictFromDraw
// and the hit found by a substring search, giving up past mostMisses as the
// search does.
int TextPathPredictions(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                        PredictKind kind, int count, int periods, int mostMisses, std::string& prediction) {
  int misses = 0, predictions = 0;
  for (std::size_t r = static_cast<std::size_t>(VerifiedPeriods(periods, draws)); r >= 1; --r) {
    PredictFromDraw(formula, draws[r].DrawText(), count, kind, table, prediction);
    ++predictions;
    if (!PredictionHits(prediction, draws[r - 1].ActualValue(kind)) && ++misses > mostMisses) break;
  }
  return predictions;
}

// One candidate as the search decides it (minimum 70), for kind
// state.range(0) at its default count over state.range(1) periods, through
// the text path (state.range(2) == 0) or the compiled verification (1).
void BM_CandidateTextVersusCompiled(benchmark::State& state) {
  const BenchInputs& inputs = Inputs();
  const auto& candidates = Candidates();
  const auto kind = static_cast<PredictKind>(state.range(0));
  const int periods = static_cast<int>(state.range(1));
  const bool compiled = state.range(2) == 1;
  SearchSettings settings;
  settings.SelectKind(kind);
  settings.SetPeriodCount(std::to_string(periods));
  const CandidateSettings judged = settings.ReadForCandidate(inputs.draws->size());
  const int mostMisses = judged.MostMissesToQualify(VerifiedPeriods(judged.period.periods, *inputs.draws));
  std::string prediction;
  // The rows read once, as a search's worker keeps them.
  const PeriodDraws read(*inputs.draws, PeriodRows(judged.period.periods, *inputs.draws), *inputs.table,
                         judged.predictKind);
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 1000;
  for (auto _ : state) {
    const std::string& formula = candidates[i++ % candidates.size()];
    if (compiled) {
      const VerificationTally tally =
          VerifyFormula(formula, read, judged.count, judged.period.periods, prediction, mostMisses);
      benchmark::DoNotOptimize(tally);
    } else {
      benchmark::DoNotOptimize(TextPathPredictions(formula, *inputs.draws, *inputs.table, judged.predictKind,
                                                   judged.count, judged.period.periods, mostMisses, prediction));
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::string label = compiled ? "compiled " : "text path ";
  label += kind == PredictKind::Numbers ? std::string_view("special") : PredictKindText(kind);
  label += " count ";
  label += std::to_string(judged.count);
  if (!Inputs().real) label += " (generated draws)";
  state.SetLabel(label);
}
void TextVersusCompiledArguments(benchmark::internal::Benchmark* bench) {
  for (PredictKind kind : kPredictKinds)
    for (int path : {0, 1}) bench->Args({static_cast<int>(kind), 20, path});
  for (int path : {0, 1}) bench->Args({static_cast<int>(PredictKind::Numbers), 100, path});
}
BENCHMARK(BM_CandidateTextVersusCompiled)->Apply(TextVersusCompiledArguments)->Threads(1)->Threads(2)->UseRealTime();

// The whole engine with the default settings: generation, settings,
// verification and the commit point, on state.range(0) workers.
void BM_FormulaSearchEngine(benchmark::State& state) {
  const BenchInputs& inputs = Inputs();
  constexpr std::uint64_t kCandidates = 20000;
  auto settings = std::make_shared<SearchSettings>();
  FormulaSearch search(settings, [&inputs] { return SearchInputs{inputs.draws, inputs.table}; });
  for (auto _ : state) {
    FormulaSearchOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    options.seed = 1;
    options.candidateLimit = kCandidates;
    options.rowLimit = kCandidates;
    search.Start(options, {});
    search.Wait();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCandidates));
  Label(state);
}
BENCHMARK(BM_FormulaSearchEngine)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FormulaHistoryView(benchmark::State& state) {
  const BenchInputs& inputs = Inputs();
  for (auto _ : state) {
    FormulaHistory history = BuildFormulaHistory("A3B*2-C", *inputs.draws, *inputs.table, PredictKind::Numbers, 20, 20);
    benchmark::DoNotOptimize(history);
  }
  Label(state);
}
BENCHMARK(BM_FormulaHistoryView)->Unit(benchmark::kMicrosecond);

}  // namespace

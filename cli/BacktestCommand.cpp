// stellix-cli backtest: one formula verified over the whole history (or the
// newest R draws) as the search verifies it, against its chance level. One
// line per verified period, oldest first, {"period", "prediction", "actual",
// "hit", "covered", "rolling_accuracy", "rolling_chance"}, then the summary
// {"periods", "hits", "misses", "accuracy", "chance", "expected_hits",
// "p_value", "longest_hit_run", "longest_miss_run"}.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>

#include "cli/BacktestJson.h"
#include "cli/CommandRegistry.h"
#include "cli/FormulaArgument.h"
#include "cli/DrawSource.h"
#include "cli/JsonOutput.h"
#include "cli/LastDraws.h"
#include "cli/SearchCriteria.h"
#include "cli/SearchKindName.h"
#include "search/FormulaVerification.h"
#include "stats/Backtest.h"
#include "text/NumberText.h"

namespace stellix::cli {
namespace {

// When count is empty it is filled per kind by ReferenceCountOr. When last is empty, the whole
// history is verified.
struct BacktestOptions {
  DrawSourceOptions source;
  std::string formula;
  std::string kind = "special";
  std::optional<int> count;
  int window = 20;
  std::optional<std::string> last;
};

// The formula, count, window and --last are all checked before any draws are loaded. Bad input
// therefore fails with a UsageError before a file is read or a server is asked.
void RunBacktestCommand(const BacktestOptions& options) {
  const std::string formula = FormulaArgument(options.formula);
  if (const auto problem = BacktestFormulaProblem(formula)) throw UsageError(*problem);
  const PredictKind kind = SearchKindFromName(options.kind);
  const int count = ReferenceCountOr(options.count, kind);
  if (count < 1) throw UsageError("--count must be at least 1");
  if (options.window < 1) throw UsageError("--window must be at least 1");
  // --last R verifies R − 2 periods, so R = 3 verifies one period. Anything below 3 would verify
  // none, so it is refused.
  const std::optional<std::size_t> last = options.last ? std::optional(LastDrawsCount(*options.last, "(at least 3)"))
                                                       : std::nullopt;
  if (last && *last < 3) throw UsageError("--last must be at least 3 (R - 2 periods are verified)");
  const LoadedDraws loaded = LoadDraws(options.source);
  // R is capped at the history's size: --last 5000 on 4288 draws verifies all 4288 draws, as if
  // --last were not given.
  const auto drawCount = static_cast<int>(std::min(last.value_or(loaded.draws->size()), loaded.draws->size()));
  const BacktestResult result =
      RunBacktest(formula, *loaded.draws, *loaded.table, kind, count, drawCount, options.window);

  // One JSON line per period, oldest first. The rolling figures are null for a period where
  // nothing has been verified yet in the window.
  for (const BacktestPeriod& period : result.periods) {
    nlohmann::ordered_json line;
    line["period"] = period.period;
    line["prediction"] = period.prediction;
    line["actual"] = period.actual;
    line["hit"] = period.hit;
    line["covered"] = period.covered;
    line["rolling_accuracy"] = AccuracyJson(period.rollingAccuracy);
    line["rolling_chance"] = FigureJson(period.rollingChance);
    PrintJsonLine(line);
  }
  // The summary comes last, after every period line. expected_hits and p_value are written as
  // "%.6g" texts and are never null, unlike accuracy and chance.
  const BacktestSummary& summary = result.summary;
  nlohmann::ordered_json line;
  line["periods"] = summary.periods;
  line["hits"] = summary.hits;
  line["misses"] = summary.misses;
  line["accuracy"] = AccuracyJson(summary.accuracy);
  line["chance"] = FigureJson(summary.chance);
  line["expected_hits"] = FigureText(summary.expectedHits);
  line["p_value"] = FigureText(summary.pValue);
  line["longest_hit_run"] = summary.longestHitRun;
  line["longest_miss_run"] = summary.longestMissRun;
  PrintJsonLine(line);
}

// The options sit in one shared object for the same reason as in the other commands: CLI11 binds
// to it by reference, and the callback that reads it runs only after parsing.
const CommandRegistration kBacktest([](CLI::App& app) {
  auto options = std::make_shared<BacktestOptions>();
  CLI::App* command = app.add_subcommand(
      "backtest",
      "Verify one formula over the whole history against its chance level: one JSON line per period, oldest "
      "first, then a summary with the chance accuracy and the exact p-value");
  AddDrawSourceOptions(*command, options->source);
  command->add_option("--formula", options->formula, "the formula")->required();
  AddKindOptions(*command, options->kind, options->count);
  // capture_default_str puts the default window of 20 into the help text.
  command->add_option("--window", options->window, "rolling window W in periods")->capture_default_str();
  command->add_option("--last", options->last,
                      "only the newest R draws, verified as the search's period count P = R (R - 2 periods)");
  command->callback([options] { RunBacktestCommand(*options); });
});

}  // namespace
}  // namespace stellix::cli

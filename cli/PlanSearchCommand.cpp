// stellix-cli plan-search: the plan search without a window. Starts from an
// empty plan list and searches until it holds --plans plans (or after
// --candidates candidates), then prints every plan found, named as the list
// names them at the end of a search: one JSON line {"name", "plan",
// "formulas": {kind: formula}, "accuracy": {kind: "%.6g" text}} per plan
// (the accuracy each formula was accepted with), then a summary line
// {"plans", "candidates", "seconds"}. Nothing is written to a database.
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/CommandRegistry.h"
#include "cli/JsonOutput.h"
#include "cli/DrawSource.h"
#include "cli/SearchKindName.h"
#include "text/NumberText.h"
#include "plans/PlanSearch.h"
#include "plans/PlanText.h"
#include "search/FormulaVerification.h"

namespace stellix::cli {
namespace {

struct PlanSearchCliOptions {
  DrawSourceOptions source;
  int periods = 20;
  double minimum = 70;
  std::size_t plans = kPlanLimit;
  std::optional<std::uint32_t> seed;
  std::uint64_t candidates = 0;
};

void RunPlanSearch(const PlanSearchCliOptions& options) {
  if (options.plans == 0) throw UsageError("--plans must be at least 1");
  const LoadedDraws loaded = LoadDraws(options.source);

  PlanList list;
  PlanSearchSettings settings;
  settings.SetPeriodCount(std::to_string(options.periods));
  settings.SetMinimumAccuracy(WriteNumber(options.minimum));
  PlanSearch search(
      list, settings,
      [&loaded] {
        return SearchInputs{loaded.draws, loaded.table};
      },
      [](const std::string&, const std::vector<std::string>&) { return true; });

  std::promise<PlanSearchEnd> ended;
  std::vector<FoundPlan> found;  // the list starts empty: found[i] is item i
  PlanSearchCallbacks callbacks;
  callbacks.onPlanAdded = [&found](const FoundPlan& plan) { found.push_back(plan); };
  callbacks.onEnd = [&ended](const PlanSearchEnd& end) { ended.set_value(end); };
  PlanSearchOptions searchOptions;
  searchOptions.seed = options.seed;
  searchOptions.planLimit = options.plans;
  searchOptions.candidateLimit = options.candidates;

  const auto started = std::chrono::steady_clock::now();
  if (search.Start(callbacks, searchOptions) != PlanSearchStart::Started)
    throw std::runtime_error("the plan search did not start");
  const PlanSearchEnd end = ended.get_future().get();
  search.Wait();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const std::vector<PlanItem> items = list.Items();
  for (std::size_t i = 0; i < items.size() && i < found.size(); ++i) {
    nlohmann::ordered_json line;
    line["name"] = items[i].name;
    line["plan"] = items[i].text;
    nlohmann::ordered_json formulas;
    nlohmann::ordered_json accuracies;
    const PlanFormulas fields = *ParsePlanText(items[i].text);
    for (std::size_t k = 0; k < kPredictKinds.size(); ++k) {
      const std::string kind(SearchKindName(kPredictKinds[k]));
      formulas[kind] = fields[k];
      accuracies[kind] = AccuracyText(found[i].accuracies[k]);
    }
    line["formulas"] = formulas;
    line["accuracy"] = accuracies;
    PrintJsonLine(line);
  }
  nlohmann::ordered_json summary;
  summary["plans"] = end.plansAdded;
  summary["candidates"] = end.candidates;
  summary["seconds"] = seconds;
  PrintJsonLine(summary);
}

const CommandRegistration kPlanSearch([](CLI::App& app) {
  auto options = std::make_shared<PlanSearchCliOptions>();
  CLI::App* command = app.add_subcommand(
      "plan-search",
      "Search plans of five random formulas, each above the minimum accuracy for its kind: one JSON line "
      "{\"name\", \"plan\", \"formulas\", \"accuracy\"} per plan found, then {\"plans\", \"candidates\", \"seconds\"}");
  AddDrawSourceOptions(*command, options->source);
  command->add_option("--periods", options->periods, "verification periods P (P - 1 periods are verified)")
      ->capture_default_str();
  command->add_option("--min", options->minimum, "minimum accuracy in percent, to be exceeded")->capture_default_str();
  command->add_option("--plans", options->plans, "stop when this many plans were found")->capture_default_str();
  command->add_option("--seed", options->seed, "deterministic candidates: the same plans every run");
  command->add_option("--candidates", options->candidates, "stop after N candidates (0: no limit)");
  command->callback([options] { RunPlanSearch(*options); });
});

}  // namespace
}  // namespace stellix::cli

// stellix-cli walk-forward: the walk-forward test of the formula search.
// One line per fold {"fold", "cut_period", "listed", "in_sample",
// "out_of_sample", "chance", "hits", "misses", "control_out_of_sample",
// "control_hits", "control_misses", "difference"} as each fold ends (a fold
// skipped for want of draws is named on stderr instead), then the summary
// {"folds", "listed", "hits", "misses", "accuracy", "chance",
// "pooled_p_value", "control_accuracy", "mean_difference", "positive_folds",
// "negative_folds", "sign_p_value", "t", "t_p_value", "verdict",
// "table_year"}: the listed formulas against the control group of random
// formulas, tested over the folds; the pooled p-value treats every period
// of every listed formula as independent, so it is only an upper bound of
// the significance.
// The search is seeded (default 1), so the output is the same for any
// --threads. An interrupt keeps the folds already done and prints the
// summary of those.
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "cli/BacktestJson.h"
#include "cli/CommandRegistry.h"
#include "cli/InterruptFlag.h"
#include "cli/DrawSource.h"
#include "cli/JsonOutput.h"
#include "cli/SearchCriteria.h"
#include "stats/WalkForward.h"
#include "text/NumberText.h"

namespace stellix::cli {
namespace {

struct WalkForwardCommandOptions {
  DrawSourceOptions source;
  SearchCriteriaOptions criteria;
  WalkForwardOptions walk;
};

void PrintFold(const WalkForwardFold& fold) {
  if (fold.skipped) {
    std::cout.flush();
    std::cerr << "stellix-cli: fold " << fold.fold << " (cut at " << fold.cutPeriod << ") skipped: " << *fold.skipped
              << "\n";
    return;
  }
  nlohmann::ordered_json line;
  line["fold"] = fold.fold;
  line["cut_period"] = fold.cutPeriod;
  line["listed"] = fold.listed.size();
  line["in_sample"] = FigureJson(fold.inSample);
  line["out_of_sample"] = AccuracyJson(fold.outOfSample.accuracy);
  line["chance"] = FigureJson(fold.outOfSample.chance);
  line["hits"] = fold.outOfSample.hits;
  line["misses"] = fold.outOfSample.misses;
  line["control_out_of_sample"] = AccuracyJson(fold.controlOutOfSample.accuracy);
  line["control_hits"] = fold.controlOutOfSample.hits;
  line["control_misses"] = fold.controlOutOfSample.misses;
  line["difference"] = FigureJson(fold.difference);
  PrintJsonLine(line);
  std::cout.flush();  // a fold can take minutes: show each as it ends
}

void RunWalkForwardCommand(const WalkForwardCommandOptions& options) {
  const SearchSettingsValues values = SearchSettingsValuesOf(options.criteria);
  const LoadedDraws loaded = LoadDraws(options.source);
  if (const auto problem = WalkForwardProblem(loaded.draws->size(), values, options.walk)) throw UsageError(*problem);

  WalkForwardCallbacks callbacks;
  callbacks.onFold = PrintFold;
  // The run goes on a thread of its own so that this one can turn an
  // interrupt into a stop request (a signal handler may only set a flag).
  std::stop_source stop;
  std::promise<WalkForwardResult> finished;
  std::future<WalkForwardResult> result = finished.get_future();
  {
    const InterruptFlag interrupt;
    std::jthread runner([&] {
      try {
        finished.set_value(RunWalkForward(loaded.draws, loaded.table, values, options.walk, stop.get_token(),
                                          callbacks));
      } catch (...) {
        finished.set_exception(std::current_exception());
      }
    });
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      if (interrupt.Raised()) stop.request_stop();
    }
  }
  const WalkForwardResult walked = result.get();

  nlohmann::ordered_json summary;
  summary["folds"] = walked.foldsDone;
  summary["listed"] = walked.listed;
  summary["hits"] = walked.total.hits;
  summary["misses"] = walked.total.misses;
  summary["accuracy"] = AccuracyJson(walked.total.accuracy);
  summary["chance"] = FigureJson(walked.total.chance);
  summary["pooled_p_value"] = FigureText(walked.total.pValue);
  summary["control_accuracy"] = AccuracyJson(walked.controlTotal.accuracy);
  const FoldComparison& comparison = walked.comparison;
  summary["mean_difference"] = FigureJson(comparison.meanDifference);
  summary["positive_folds"] = comparison.positive;
  summary["negative_folds"] = comparison.negative;
  summary["sign_p_value"] = FigureText(comparison.signPValue);
  summary["t"] = FigureJson(comparison.t);
  summary["t_p_value"] = FigureText(comparison.tPValue);
  summary["verdict"] = FoldVerdictText(comparison);
  summary["table_year"] = walked.tableYear;
  PrintJsonLine(summary);
  if (walked.stopped)
    std::cerr << "stellix-cli: stopped; the summary covers the " << walked.foldsDone << " folds done\n";
}

const CommandRegistration kWalkForward([](CLI::App& app) {
  auto options = std::make_shared<WalkForwardCommandOptions>();
  CLI::App* command = app.add_subcommand(
      "walk-forward",
      "Walk-forward test of the formula search: per fold the newest K x f draws are hidden, the seeded search "
      "runs on the rest and its listed formulas, with as many random control formulas, are verified on the K "
      "hidden periods. One JSON line per fold, then a summary with the fold-by-fold tests of listed minus control");
  AddDrawSourceOptions(*command, options->source);
  AddSearchCriteriaOptions(*command, options->criteria, "verification periods P of the search (P - 2 are verified)");
  command->add_option("--holdout", options->walk.holdout, "hidden periods K per fold")->capture_default_str();
  command->add_option("--folds", options->walk.folds, "folds F")->capture_default_str();
  command->add_option("--formulas", options->walk.formulas, "formulas L the search lists per fold")
      ->capture_default_str();
  command->add_option("--seed", options->walk.seed, "the search's seed, the same for every fold")
      ->capture_default_str();
  command->add_option("--candidates", options->walk.candidateCap, "candidates per fold at most")->capture_default_str();
  command->add_option("--threads", options->walk.threads, "search workers (default: one per core)");
  command->callback([options] { RunWalkForwardCommand(*options); });
});

}  // namespace
}  // namespace stellix::cli

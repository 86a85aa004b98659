// stellix-cli history: the history view of one formula. Prints the text the
// history box shows, exactly (CR LF line ends, no line break at the end).
// With --batch it reads JSON Lines {"formula", "kind", "count", "periods",
// "year"} from stdin (all but "formula" optional) and writes
// {"text", "hits", "misses", "accuracy", "next", "chance", "p_value"} per
// line (the chance level and p-value of the accuracy as "%.6g" texts); a line that
// cannot be answered gives {"error": "..."} and the batch goes on.
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "cli/BacktestJson.h"
#include "cli/CommandRegistry.h"
#include "cli/FormulaArgument.h"
#include "cli/JsonOutput.h"
#include "cli/DrawSource.h"
#include "cli/SearchCriteria.h"
#include "cli/SearchKindName.h"
#include "search/FormulaHistoryView.h"
#include "search/FormulaVerification.h"
#include "search/PeriodCount.h"

namespace stellix::cli {
namespace {

struct HistoryOptions {
  DrawSourceOptions source;
  std::optional<std::string> formula;
  std::string kind = "special";
  std::optional<int> count;
  int periods = 20;
  bool batch = false;
};

struct HistoryRequest {
  std::string formula;
  PredictKind kind = PredictKind::Numbers;
  int count = 0;
  int periods = 20;
};

FormulaHistory Build(const HistoryRequest& request, const LoadedDraws& loaded, const NumberAttributeTable& table) {
  // The period box holds the requested count; more than the draws loaded
  // reads as the number of draws.
  const PeriodCount period = ReadPeriodCount(std::to_string(request.periods), loaded.draws->size());
  return BuildFormulaHistory(request.formula, *loaded.draws, table, request.kind, request.count, period.periods);
}

nlohmann::ordered_json Answer(const nlohmann::json& in, const LoadedDraws& loaded, YearTables& years) {
  if (!in.contains("formula") || !in["formula"].is_string()) throw std::runtime_error("\"formula\" text missing");
  HistoryRequest request;
  request.formula = FormulaArgument(in["formula"].get<std::string>());
  request.kind = SearchKindFromName(in.value("kind", std::string("special")));
  request.count =
      ReferenceCountOr(in.contains("count") ? std::optional<int>(in["count"].get<int>()) : std::nullopt, request.kind);
  request.periods = in.value("periods", 20);
  AttributeTablePtr table = loaded.table;
  if (in.contains("year")) {
    const nlohmann::json& year = in["year"];
    table = years.ForYearText(year.is_string() ? year.get<std::string>() : std::to_string(year.get<int>()));
  }
  const FormulaHistory history = Build(request, loaded, *table);
  nlohmann::ordered_json out;
  out["text"] = history.text;
  out["hits"] = history.hits;
  out["misses"] = history.misses;
  out["accuracy"] = history.accuracy ? nlohmann::ordered_json(AccuracyText(*history.accuracy)) : nullptr;
  out["next"] = history.next;
  out["chance"] = FigureJson(history.chance.chance);
  out["p_value"] = history.chance.chance ? FigureJson(history.chance.pValue) : nullptr;
  return out;
}

void RunBatch(const LoadedDraws& loaded) {
  YearTables years;
  RunJsonLines([&](const nlohmann::json& in) { return Answer(in, loaded, years); });
}

void RunHistory(const HistoryOptions& options) {
  if (options.batch && options.formula) throw UsageError("--formula and --batch exclude each other");
  if (!options.batch && !options.formula) throw UsageError("--formula is required (or --batch)");
  const PredictKind kind = SearchKindFromName(options.kind);
  const LoadedDraws loaded = LoadDraws(options.source);
  if (options.batch) {
    RunBatch(loaded);
    return;
  }
  const HistoryRequest request{FormulaArgument(*options.formula), kind, ReferenceCountOr(options.count, kind),
                               options.periods};
  std::cout << Build(request, loaded, *loaded.table).text;
}

const CommandRegistration kHistory([](CLI::App& app) {
  auto options = std::make_shared<HistoryOptions>();
  CLI::App* history = app.add_subcommand(
      "history", "Print a formula's period-by-period history exactly as the history box shows it (CR LF lines)");
  AddDrawSourceOptions(*history, options->source);
  history->add_option("--formula", options->formula, "the formula");
  AddKindOptions(*history, options->kind, options->count);
  history->add_option("--periods", options->periods, "verification periods P (P - 2 are verified)")
      ->capture_default_str();
  history->add_flag("--batch", options->batch,
                    "read JSON Lines {\"formula\", \"kind\", \"count\", \"periods\", \"year\"} from stdin and "
                    "write {\"text\", \"hits\", \"misses\", \"accuracy\", \"next\", \"chance\", \"p_value\"} per line");
  history->callback([options] { RunHistory(*options); });
});

}  // namespace
}  // namespace stellix::cli

// stellix-cli search: the formula search without a window. Prints one JSON
// line per listed formula as it is listed ({"formula", "accuracy", "next",
// "hit_run", "miss_run", "chance", "p_value"}: the accuracy's chance level
// and p-value over the same periods) and a final summary line {"candidates",
// "seconds", "per_second", "listed", "expected_by_luck"}: how many formulas
// were listed against how many of the candidates tried would have exceeded
// the minimum by luck alone. Rows come in listing order; the window shows
// the newest on top.
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/BacktestJson.h"
#include "cli/CommandRegistry.h"
#include "cli/InterruptFlag.h"
#include "cli/JsonOutput.h"
#include "cli/DrawSource.h"
#include "cli/SearchCriteria.h"
#include "text/NumberText.h"
#include "search/FormulaSearch.h"
#include "search/FormulaVerification.h"
#include "search/SearchLuck.h"

namespace stellix::cli {
namespace {

struct SearchOptions {
  DrawSourceOptions source;
  SearchCriteriaOptions criteria;
  std::size_t limit = 28;
  std::optional<std::uint32_t> seed;
  unsigned threads = 0;
  std::uint64_t candidates = 0;
};

void RunSearch(const SearchOptions& options) {
  auto settings = std::make_shared<SearchSettings>(SearchSettingsValuesOf(options.criteria));
  if (options.limit == 0) throw UsageError("--limit must be at least 1");
  const LoadedDraws loaded = LoadDraws(options.source);

  FormulaSearch search(settings, [&loaded] { return SearchInputs{loaded.draws, loaded.table}; });
  FormulaSearchOptions searchOptions;
  searchOptions.threads = options.threads;
  searchOptions.seed = options.seed;
  searchOptions.candidateLimit = options.candidates;
  searchOptions.rowLimit = options.limit;

  FormulaSearchCallbacks callbacks;
  // onRow runs under the search's commit lock, so the lines never interleave.
  callbacks.onRow = [](const SearchRow& row) {
    nlohmann::ordered_json line;
    line["formula"] = row.formula;
    line["accuracy"] = row.accuracyText;
    line["next"] = row.next;
    line["hit_run"] = row.hitRun;
    line["miss_run"] = row.missRun;
    line["chance"] = FigureJson(row.chance);
    line["p_value"] = row.chance ? FigureJson(row.pValue) : nullptr;
    PrintJsonLine(line);
  };
  bool rewriteNoted = false;  // the note is written once, whichever worker reads the period count first
  std::mutex noteMutex;
  callbacks.onPeriodCountRewritten = [&](const std::string& drawsText) {
    std::lock_guard lock(noteMutex);
    if (rewriteNoted) return;
    rewriteNoted = true;
    std::cerr << "stellix-cli: --periods exceeds the " << drawsText << " draws loaded; using " << drawsText << "\n";
  };

  // The search ends by itself at the row or candidate limit; otherwise (a
  // minimum nothing beats, fewer than three periods) it runs until it is
  // interrupted, and an interrupt stops it like the stop button, so the
  // summary is still printed.
  std::promise<void> ended;
  std::future<void> hasEnded = ended.get_future();
  callbacks.onEnd = [&ended](SearchEnd, std::uint64_t) { ended.set_value(); };
  const auto started = std::chrono::steady_clock::now();
  {
    const InterruptFlag interrupt;
    search.Start(searchOptions, callbacks);
    while (hasEnded.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      if (interrupt.Raised()) search.RequestStop();
    }
    search.Wait();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::uint64_t verified = search.Verified();

  nlohmann::ordered_json summary;
  summary["candidates"] = verified;
  summary["seconds"] = seconds;
  summary["per_second"] = seconds > 0 ? static_cast<double>(verified) / seconds : 0.0;
  // The luck is counted once, for the settings the search ran with.
  const CandidateSettings reading = settings->ReadForCandidate(loaded.draws->size());
  summary["listed"] = search.Rows().size();
  summary["expected_by_luck"] =
      FigureText(ExpectedByLuck(verified, reading, VerifiedPeriods(reading.period.periods, *loaded.draws)));
  PrintJsonLine(summary);
}

const CommandRegistration kSearch([](CLI::App& app) {
  auto options = std::make_shared<SearchOptions>();
  CLI::App* search = app.add_subcommand(
      "search",
      "Search random formulas over the recent draws: one JSON line per listed formula {\"formula\", "
      "\"accuracy\", \"next\", \"hit_run\", \"miss_run\", \"chance\", \"p_value\"}, then {\"candidates\", "
      "\"seconds\", \"per_second\", \"listed\", \"expected_by_luck\"}");
  AddDrawSourceOptions(*search, options->source);
  AddSearchCriteriaOptions(*search, options->criteria, "verification periods P (P - 2 are verified)");
  search->add_option("--limit", options->limit, "stop after this many listed formulas")->capture_default_str();
  search->add_option("--seed", options->seed, "deterministic candidates: the same list for any --threads");
  search->add_option("--threads", options->threads, "workers (default: one per core)");
  search->add_option("--candidates", options->candidates, "stop after N candidates (0: no limit)");
  search->callback([options] { RunSearch(*options); });
});

}  // namespace
}  // namespace stellix::cli

// stellix-cli update: brings the draw files of a data folder up to date from
// the public sources, through the draw store, and prints what changed as
// JSON Lines: one {"lottery", "period", "change", "numbers"} per added or
// changed period, then {"lottery", "added", "changed", "refused", "newest",
// "requests", "source"} per kind. Refused draws are named on stderr; a
// source that failed leaves its file as it was, says why on stderr and makes
// the exit status 1.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/CommandRegistry.h"
#include "cli/DrawSource.h"
#include "cli/JsonOutput.h"
#include "draws/DrawDate.h"
#include "draws/DrawStore.h"
#include "draws/DrawUpdate.h"

namespace stellix::cli {
namespace {

// Raw option texts: an empty source or from means the public source and no start day, and pauseMs
// defaults to kSourcePause in milliseconds.
struct UpdateOptions {
  std::string lottery;
  std::string dataDir;
  std::string source;
  std::string from;
  int pauseMs = static_cast<int>(kSourcePause.count());
};

// "all" expands to every kind in kLotteryKinds order. Any other non-empty text names one kind,
// first turned by LotteryKindTextOf into the text LotteryKindFromText reads.
std::vector<LotteryKind> KindsOf(const std::string& lottery) {
  if (lottery == "all") return {kLotteryKinds.begin(), kLotteryKinds.end()};
  if (lottery.empty()) throw UsageError("--lottery is empty: use hk, macau, new-macau or all");
  return {*LotteryKindFromText(LotteryKindTextOf(lottery))};
}

DrawUpdateSettings SettingsOf(const UpdateOptions& options, const std::vector<LotteryKind>& kinds) {
  DrawUpdateSettings settings;
  if (!options.source.empty()) {
    if (kinds.size() != 1) throw UsageError("--source names one kind's source: give it with one --lottery, not all");
    if (!options.source.starts_with("http://") && !options.source.starts_with("https://")) {
      throw UsageError("--source \"" + options.source + "\" is not an http:// or https:// address");
    }
    switch (kinds.front()) {
      case LotteryKind::HongKong:
        settings.hongKongAddress = options.source;
        break;
      case LotteryKind::Macau:
        settings.macauBase = options.source;
        break;
      case LotteryKind::NewMacau:
        settings.newMacauBase = options.source;
        break;
    }
  }
  // An empty --from leaves settings.from unset, and a text that ParseDrawDate rejects is a
  // UsageError.
  if (!options.from.empty()) {
    settings.from = ParseDrawDate(options.from);
    if (!settings.from) throw UsageError("--from \"" + options.from + "\" is not a date YYYY-MM-DD");
  }
  // There is no range check here, because the option's NonNegativeNumber check already keeps the
  // value at zero or above.
  settings.pause = std::chrono::milliseconds(options.pauseMs);
  return settings;
}

// Changes come first, one line each, then the kind's summary. Refused draws appear here only as a
// count, and their texts go to stderr from RunUpdate.
void PrintReport(const DrawUpdateReport& report) {
  const std::string lottery(LotteryKindKey(report.kind));
  for (const DrawChange& change : report.changes) {
    nlohmann::ordered_json line;
    line["lottery"] = lottery;
    line["period"] = change.draw.period;
    // Every change whose kind is not Added is reported as "changed".
    line["change"] = change.kind == DrawChangeKind::Added ? "added" : "changed";
    line["numbers"] = change.draw.numbers;
    PrintJsonLine(line);
  }
  nlohmann::ordered_json summary;
  summary["lottery"] = lottery;
  summary["added"] = report.added;
  summary["changed"] = report.changed;
  summary["refused"] = report.refused.size();
  summary["newest"] = report.newest;
  summary["requests"] = report.requests;
  summary["source"] = report.source;
  PrintJsonLine(summary);
}

void RunUpdate(const UpdateOptions& options) {
  const std::vector<LotteryKind> kinds = KindsOf(options.lottery);
  const DrawUpdateSettings settings = SettingsOf(options, kinds);
  // The error_code overload does not throw, and the folder is judged by is_directory afterwards.
  // So an existing folder passes even when creating it reported an error, and a path to a file is
  // refused.
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (!std::filesystem::is_directory(options.dataDir)) {
    throw UsageError("--data-dir \"" + options.dataDir + "\" is not a folder that can be made");
  }
  std::string failures;
  for (LotteryKind kind : kinds) {
    // Each kind gets its own store over the same folder, and the kinds are updated one after
    // another.
    DrawStore store(options.dataDir, kind);
    const DrawUpdateReport report = UpdateDrawFile(store, kind, settings);
    // Refused draws are named before the failure check, so they reach stderr even for a kind whose
    // update failed.
    for (const std::string& refused : report.refused) {
      std::cerr << "stellix-cli: " << LotteryKindText(kind) << "：拒收 " << refused << "\n";
    }
    // A failed kind prints no JSON lines at all; its message is kept and the loop moves on to the
    // next kind.
    if (report.failed()) {
      // Every kind is tried; the failures are named together at the end.
      if (!failures.empty()) failures += "\n";
      failures += std::string(LotteryKindText(kind)) + "：未更新：" + report.failure;
      continue;
    }
    PrintReport(report);
  }
  // Throwing only after the loop lets the kinds that succeeded print their reports first. The
  // CommandFailure carries one line per failed kind.
  if (!failures.empty()) throw CommandFailure(failures);
}

const CommandRegistration kUpdate([](CLI::App& app) {
  auto options = std::make_shared<UpdateOptions>();
  CLI::App* update = app.add_subcommand(
      "update",
      "Bring the draw files of a data folder up to date from the public sources (official Hong Kong results, "
      "the Macau history pages) through the draw store: JSON Lines {\"lottery\", \"period\", \"change\", "
      "\"numbers\"} per change, then {\"lottery\", \"added\", \"changed\", \"refused\", \"newest\", "
      "\"requests\", \"source\"}; exit 1 when a source failed (its file unchanged)");
  update
      ->add_option("--lottery", options->lottery,
                   "hk, macau, new-macau or all (or 香港六合彩, 澳门六合彩, 澳门新六合彩, 澳門六合彩, 澳門新六合彩)")
      ->required();
  update->add_option("--data-dir", options->dataDir, "the data folder holding hk-draws.csv and its siblings")
      ->required();
  update->add_option("--source", options->source,
                     "the kind's source address instead of the public one: the GraphQL address for hk, the "
                     "history base address (+ /y/YEAR) for the Macau kinds; not with all");
  update->add_option("--from", options->from,
                     "read from this day YYYY-MM-DD (Macau: from its year) whatever the file holds");
  // CLI::NonNegativeNumber makes a negative pause a parse error before RunUpdate runs.
  update->add_option("--pause-ms", options->pauseMs, "pause between two requests to one source (default 300)")
      ->check(CLI::NonNegativeNumber);
  update->callback([options] { RunUpdate(*options); });
});

}  // namespace
}  // namespace stellix::cli

// stellix-cli stats and trend: the item statistics and the trend grid of the
// newest N draws, as JSON Lines or (--csv) as the CSV the pages export.
//   stats --item ITEM [--last N]: one line per item, in item order:
//     {"item", "count", "percent", "expected_percent", "omission", "max_omission"}
//   trend --item ITEM [--last N]: one line per draw, oldest first:
//     {"period", "items", "omissions"}, then one summary line
//     {"count", "mean_omission", "max_omission", "max_run"}
// The draws come from --draws FILE or the data server as for the other
// analyses; the expected shares use the attribute table of the newest draw's
// year (or of --year Y).
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "cli/CommandRegistry.h"
#include "cli/DrawSource.h"
#include "cli/JsonOutput.h"
#include "cli/LastDraws.h"
#include "stats/ItemStatistics.h"
#include "stats/StatCsv.h"
#include "stats/StatRange.h"
#include "stats/TrendGrid.h"
#include "text/NumberText.h"

namespace stellix::cli {
namespace {

struct StatsOptions {
  DrawSourceOptions source;
  std::string item;
  std::string last = std::string(kDefaultStatRangeText);
  bool csv = false;
};

StatItemKind ItemKindOf(const std::string& name) {
  if (const auto kind = StatItemKindFromCommandName(name)) return *kind;
  std::string names;
  for (const StatItemKindNames& known : kStatItemKindNames)
    names += (names.empty() ? "" : ", ") + std::string(known.commandName);
  throw UsageError("unknown item \"" + name + "\": use " + names);
}

std::size_t RangeOf(const std::string& last, std::size_t draws) {
  return StatRangeOf(LastDrawsCount(last, "(0 for all)"), draws);
}

void WriteOut(const std::string& text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

template <typename Value>
nlohmann::ordered_json JsonArray(const std::vector<Value>& values) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const Value& value : values) array.push_back(value);
  return array;
}

void RunStats(const StatsOptions& options) {
  const StatItemKind kind = ItemKindOf(options.item);
  const LoadedDraws loaded = LoadDraws(options.source);
  const std::size_t range = RangeOf(options.last, loaded.draws->size());
  const AttributeTablePtr table = options.source.year.empty() ? TableOfNewestDraw(*loaded.draws) : loaded.table;
  const ItemStatistics statistics = ComputeItemStatistics(*loaded.draws, kind, range, *table);
  if (options.csv) {
    WriteOut(StatisticsCsv(statistics));
    return;
  }
  for (const ItemFigures& figures : statistics.items) {
    nlohmann::ordered_json line;
    line["item"] = figures.item;
    line["count"] = figures.count;
    line["percent"] = FigureText(figures.percent);
    line["expected_percent"] = FigureText(figures.expectedPercent);
    line["omission"] = figures.omission;
    line["max_omission"] = figures.maxOmission;
    PrintJsonLine(line);
  }
}

void RunTrend(const StatsOptions& options) {
  const StatItemKind kind = ItemKindOf(options.item);
  const LoadedDraws loaded = LoadDraws(options.source);
  const TrendGrid grid = BuildTrendGrid(*loaded.draws, kind, RangeOf(options.last, loaded.draws->size()));
  if (options.csv) {
    WriteOut(TrendCsv(grid));
    return;
  }
  std::vector<int> omissions(grid.ItemCount());
  for (std::size_t row = 0; row < grid.RowCount(); ++row) {
    for (std::size_t item = 0; item < grid.ItemCount(); ++item) omissions[item] = grid.Omission(row, item);
    nlohmann::ordered_json line;
    line["period"] = grid.Period(row);
    line["items"] = JsonArray(grid.ItemsOut(row));
    line["omissions"] = JsonArray(omissions);
    PrintJsonLine(line);
  }
  const TrendSummary& summary = grid.Summary();
  std::vector<std::string> means;
  for (double mean : summary.meanOmission) means.push_back(FigureText(mean));
  nlohmann::ordered_json line;
  line["count"] = JsonArray(summary.count);
  line["mean_omission"] = JsonArray(means);
  line["max_omission"] = JsonArray(summary.maxOmission);
  line["max_run"] = JsonArray(summary.maxRun);
  PrintJsonLine(line);
}

void AddStatsOptions(CLI::App& command, StatsOptions& options) {
  AddDrawSourceOptions(command, options.source);
  command.add_option("--item", options.item, "special, regular, zodiac, colour, element, head, tail, parity or size")
      ->required();
  command.add_option("--last", options.last, "the newest N draws (0, or more than there are: all)")
      ->capture_default_str();
  command.add_flag("--csv", options.csv, "write the CSV the page exports (UTF-8 with a byte-order mark) instead");
}

const CommandRegistration kStats([](CLI::App& app) {
  auto options = std::make_shared<StatsOptions>();
  CLI::App* stats = app.add_subcommand(
      "stats", "Count each item in the newest N draws, with its expected share, current and longest omission");
  AddStatsOptions(*stats, *options);
  stats->callback([options] { RunStats(*options); });
});

const CommandRegistration kTrend([](CLI::App& app) {
  auto options = std::make_shared<StatsOptions>();
  CLI::App* trend = app.add_subcommand(
      "trend", "The trend grid of the newest N draws: each draw's items and every item's omission, then a summary");
  AddStatsOptions(*trend, *options);
  trend->callback([options] { RunTrend(*options); });
});

}  // namespace
}  // namespace stellix::cli

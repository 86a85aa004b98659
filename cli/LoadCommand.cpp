// stellix-cli load: downloads the draw history of a lottery kind from the
// data server, lays the stored corrections of --db over it, and prints every
// row as the draw grid holds it, one JSON object per line, newest first.
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>

#include "app/LoadSequence.h"
#include "cli/CommandRegistry.h"
#include "draws/DataServer.h"
#include "storage/LotteryKind.h"

namespace stellix::cli {
namespace {

std::string KindTextOf(const std::string& given) {
  static const std::map<std::string, LotteryKind> kAliases = {
      {"hk", LotteryKind::HongKong}, {"macau", LotteryKind::Macau}, {"new-macau", LotteryKind::NewMacau}};
  if (auto alias = kAliases.find(given); alias != kAliases.end()) return std::string(LotteryKindText(alias->second));
  if (LotteryKindFromText(given)) return given;
  throw UsageError("unknown lottery kind \"" + given +
                   "\": use 香港六合彩, 澳门六合彩, 澳门新六合彩 or hk, macau, new-macau");
}

struct LoadOptions {
  std::string lottery;
  std::string server;
  std::string db;
};

void RunLoad(const LoadOptions& options) {
  const std::string kindText = KindTextOf(options.lottery);
  std::unique_ptr<Database> database;
  if (!options.db.empty()) {
    Database::OpenResult opened = Database::Open(options.db);
    if (!opened) throw std::runtime_error("cannot open database " + options.db + ": " + opened.error);
    database = std::move(opened.database);
  }
  LoadSource source;
  source.server = ResolveDataServer(options.server);
  DrawHistory history;
  const LoadResult result = LoadLotteryKind(history, database.get(), source, kindText);
  if (result.draws == 0) {
    throw std::runtime_error("no draws loaded for " + kindText + " from " + source.server);
  }
  for (const DrawRecord& record : *history.Snapshot()) {
    nlohmann::ordered_json row;
    row["period"] = record.period;
    row["cells"] = record.cells;
    row["backgrounds"] = record.backgrounds;
    std::cout << row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  }
}

const CommandRegistration kLoad([](CLI::App& app) {
  auto options = std::make_shared<LoadOptions>();
  CLI::App* load = app.add_subcommand(
      "load",
      "Download a lottery kind's draw history and print it as the draw grid holds it after corrections: "
      "JSON Lines {\"period\", \"cells\": [7 texts], \"backgrounds\": [7 colours 0x00BBGGRR]}, newest first");
  load->add_option("--lottery", options->lottery, "香港六合彩, 澳门六合彩, 澳门新六合彩 (or hk, macau, new-macau)")
      ->required();
  load->add_option("--server", options->server,
                   "data server base address (default: $STELLIX_SERVER, else http://127.0.0.1:8086)");
  load->add_option("--db", options->db,
                   "database file whose corrections are applied (created when missing); without it no "
                   "corrections are applied");
  load->callback([options] { RunLoad(*options); });
});

}  // namespace
}  // namespace stellix::cli

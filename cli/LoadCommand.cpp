// stellix-cli load: downloads the draw history of a lottery kind from the
// data server, lays the stored corrections of --db over it, and prints every
// row as the draw grid holds it, one JSON object per line, newest first.
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

#include "cli/CommandRegistry.h"
#include "cli/JsonOutput.h"
#include "cli/DrawSource.h"

namespace stellix::cli {
namespace {

void PrintRows(const DrawRows& rows) {
  for (const DrawRecord& record : rows) {
    nlohmann::ordered_json row;
    row["period"] = record.period;
    row["cells"] = record.cells;
    row["backgrounds"] = record.backgrounds;
    PrintJsonLine(row);
  }
}

const CommandRegistration kLoad([](CLI::App& app) {
  auto options = std::make_shared<DrawSourceOptions>();
  CLI::App* load = app.add_subcommand(
      "load",
      "Download a lottery kind's draw history and print it as the draw grid holds it after corrections: "
      "JSON Lines {\"period\", \"cells\": [7 texts], \"backgrounds\": [7 colours 0x00BBGGRR]}, newest first");
  load->add_option("--lottery", options->lottery,
                   "香港六合彩, 澳门六合彩, 澳门新六合彩 (or 澳門六合彩, 澳門新六合彩, or hk, macau, new-macau)")
      ->required();
  load->add_option("--server", options->server,
                   "data server base address (default: $STELLIX_SERVER, else http://127.0.0.1:8086)");
  load->add_option("--db", options->db,
                   "database file whose corrections are applied (created when missing); without it no "
                   "corrections are applied");
  load->callback([options] { PrintRows(*LoadDraws(*options).draws); });
});

}  // namespace
}  // namespace stellix::cli

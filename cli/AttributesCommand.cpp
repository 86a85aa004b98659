// stellix-cli attributes: the attribute table the year box builds.
#include "attributes/AttributeBuilder.h"
#include "cli/CommandRegistry.h"
#include "cli/DateArgument.h"
#include "cli/JsonOutput.h"

namespace stellix::cli {
namespace {

// The keys are written in insertion order: the 12 zodiac names, then the 5 element names, each
// mapped to its number list. Each grid row becomes an array of cells, so the output's shape
// follows the grid.
nlohmann::ordered_json TableJson(const NumberAttributeTable& t) {
  nlohmann::ordered_json zodiacs = nlohmann::ordered_json::object(), elements = nlohmann::ordered_json::object();
  for (std::size_t s = 0; s < 12; ++s) zodiacs[std::string(kZodiacNames[s])] = t.zodiacLists[s];
  for (std::size_t e = 0; e < 5; ++e) elements[std::string(kElementNames[e])] = t.elementLists[e];
  nlohmann::ordered_json grid = nlohmann::ordered_json::array();
  for (const auto& row : t.grid) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const auto& cell : row)
      cells.push_back({{"text", cell.text},
                       {"background",
                        cell.hasBackground ? nlohmann::ordered_json(cell.background) : nlohmann::ordered_json()}});
    grid.push_back(std::move(cells));
  }
  return nlohmann::ordered_json{
      {"lunar_year", t.lunarYear},       {"group_caption", t.groupCaption},    {"grid_title", t.gridTitle},
      {"zodiac_cursor", t.zodiacCursor}, {"zodiac_lists", std::move(zodiacs)}, {"element_lists", std::move(elements)},
      {"grid", std::move(grid)}};
}

const CommandRegistration kAttributes([](CLI::App& app) {
  auto* cmd = app.add_subcommand("attributes", "Print the zodiac, element and colour table the year box builds");
  // The option values live on the heap because CLI11 binds to them by reference. The callback runs
  // after parsing, long after this setup lambda has returned, and the shared_ptrs it captures keep
  // those values alive.
  auto year = std::make_shared<std::string>();
  auto checked = std::make_shared<bool>(false);
  auto today = std::make_shared<std::string>();
  cmd->add_option("--year", *year, "the text of the year box")->required();
  cmd->add_flag("--checked", *checked, "按农历选择波色图 checked: the typed year with today's month and day");
  cmd->add_option("--today", *today, "today's date YYYY-MM-DD (default: the system date)");
  cmd->callback([year, checked, today] {
    // The system date is used unless --today is given. A --today that is not a valid YYYY-MM-DD
    // date is a UsageError, not a silent fallback.
    CivilDate now = SystemToday();
    if (!today->empty()) {
      const auto parsed = ParseIsoDate(*today);
      if (!parsed) throw UsageError("--today is not a date YYYY-MM-DD: " + *today);
      now = *parsed;
    }
    // The builder's clock always returns the fixed `now`, so the table depends only on the
    // arguments and --today makes the output repeatable.
    AttributeBuilder builder([now] { return now; });
    PrintJsonLine(TableJson(*builder.RebuildAttributes(*year, *checked)));
  });
});

}  // namespace
}  // namespace stellix::cli

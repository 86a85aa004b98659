/*
 * Registers the shared formula criteria options on a CLI11 command and turns the parsed values
 * into the texts the search settings hold. Numbers become their decimal text and the minimum is
 * written with WriteNumber. An unset count or run limit leaves that setting at its default.
 */
#include "cli/SearchCriteria.h"

#include "cli/SearchKindName.h"
#include "text/NumberText.h"

namespace stellix::cli {

void AddKindOptions(CLI::App& command, std::string& kind, std::optional<int>& count) {
  command.add_option("--kind", kind, "special, zodiac, head, tail or colour")->capture_default_str();
  command.add_option("--count", count, "reference count (default 20, 6, 2, 4, 2 by kind)");
}

void AddSearchCriteriaOptions(CLI::App& command, SearchCriteriaOptions& options, const std::string& periodsHelp) {
  AddKindOptions(command, options.kind, options.count);
  command.add_option("--periods", options.periods, periodsHelp)->capture_default_str();
  command.add_option("--min", options.minimum, "minimum accuracy in percent, to be exceeded")->capture_default_str();
  CLI::Option* hitRun = command.add_option("--hit-run", options.hitRun, "list only formulas ending on at least N hits");
  // CLI11 rejects a command line that gives both --hit-run and --miss-run.
  command.add_option("--miss-run", options.missRun, "list only formulas ending on at least N misses")->excludes(hitRun);
}

SearchSettingsValues SearchSettingsValuesOf(const SearchCriteriaOptions& options) {
  SearchSettingsValues values;
  values.kind = SearchKindFromName(options.kind);
  // The count is stored only in the slot indexed by the chosen kind's value, and every other kind
  // keeps its own default text.
  if (options.count) values.referenceCountTexts[static_cast<std::size_t>(values.kind)] = std::to_string(*options.count);
  values.periodCountText = std::to_string(options.periods);
  values.minimumAccuracyText = WriteNumber(options.minimum);
  if (options.hitRun) {
    values.hitRunChecked = true;
    values.leastHitRunText = std::to_string(*options.hitRun);
  }
  if (options.missRun) {
    values.missRunChecked = true;
    values.leastMissRunText = std::to_string(*options.missRun);
  }
  return values;
}

}  // namespace stellix::cli

/*
 * Keeps the program's shared objects in order across threads: the constructor wires both searches
 * to read the history and the plan search to store through the database, a kind switch ends the
 * plan search before the lists reset, and every worker stops before the members go.
 */
#include "app/ProgramCore.h"

#include <utility>

namespace stellix {

ProgramCore::ProgramCore(std::unique_ptr<Database> database, LoadSource source)
    : database_(std::move(database)),
      server_(source.server),
      formulaSearch(searchSettings,
                    [this] {
                      // Called whenever a search asks for its inputs, so it reads the history as
                      // it stands then.
                      return SearchInputs{history.Snapshot(), history.CurrentTable()};
                    }),
      planSearch(
          plans, planSettings,
          [this] {
            return SearchInputs{history.Snapshot(), history.CurrentTable()};
          },
          database_ ? StorePlanListIn(*database_)
                    : StorePlanListFn([](const std::string&, const std::vector<std::string>&) { return false; })),
      loads(history, database_.get(), std::move(source)) {}

ProgramCore::~ProgramCore() { StopWorkers(); }

void ProgramCore::BeginKind(const std::string& kindText) {
  SetKindText(kindText);
  // Waiting before the lists reset means a search still running cannot store into lists that
  // already wait for the new kind.
  planSearch.Stop();
  planSearch.Wait();
  plans.BeginKind(kindText);
  favourites.BeginKind(kindText);
}

void ProgramCore::TakeKindRecords(KindRecords records) {
  plans.LoadKind(records.kindText, records.plans);
  favourites.LoadKind(records.kindText, std::move(records.favourites));
}

SettingsRow ProgramCore::MakeSettingsRow() const {
  DisplaySettings display;
  display.textColour = historyColours.text;
  display.backgroundColour = historyColours.background;
  display.lunarChecked = history.LunarChecked();
  display.planPeriods = planSettings.PeriodCountText();
  display.planAccuracy = planSettings.MinimumAccuracyText();
  return SettingsRow::Make(KindText(), display);
}

void ProgramCore::RestoreSettingsRow(const SettingsRow& row) {
  SetKindText(row.lotteryKind);
  const std::optional<DisplaySettings> display = row.Restore();
  if (!display) return;
  historyColours = {display->textColour, display->backgroundColour};
  history.SetLunarChecked(display->lunarChecked);
  planSettings.SetPeriodCount(display->planPeriods);
  planSettings.SetMinimumAccuracy(display->planAccuracy);
}

void ProgramCore::StopWorkers() {
  loads.Cancel();
  formulaSearch.RequestStop();
  planSearch.Stop();
  // All three are asked to stop before any wait, so they wind down together rather than one after
  // another.
  loads.Wait();
  formulaSearch.Wait();
  planSearch.Wait();
}

}  // namespace stellix

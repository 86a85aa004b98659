#include "app/ProgramCore.h"

#include <utility>

namespace stellix {

ProgramCore::ProgramCore(std::unique_ptr<Database> database, LoadSource source)
    : database_(std::move(database)),
      server_(source.server),
      formulaSearch(searchSettings,
                    [this] {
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

std::string ProgramCore::KindText() const {
  std::lock_guard lock(kindMutex_);
  return kindText_;
}

void ProgramCore::SetKindText(std::string kindText) {
  std::lock_guard lock(kindMutex_);
  kindText_ = std::move(kindText);
}

void ProgramCore::StopWorkers() {
  loads.Cancel();
  formulaSearch.RequestStop();
  planSearch.Stop();
  loads.Wait();
  formulaSearch.Wait();
  planSearch.Wait();
}

}  // namespace stellix

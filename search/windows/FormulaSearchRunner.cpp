#include "search/windows/FormulaSearchRunner.h"
#include "ui/ProgramLanguage.h"

#include <future>

namespace stellix {

FormulaSearchRunner::FormulaSearchRunner(FormulaSearch& search, QObject* parent)
    : QObject(parent),
      search_(search),
      sampler_(this, kSampleIntervalMs, [this] { Sample(); }),
      rowBatches_(this, std::chrono::milliseconds(kRowIntervalMs),
                  [this](std::vector<SearchRow>& rows) { ShowRows(rows); }),
      road_(this) {}

FormulaSearchRunner::~FormulaSearchRunner() {
  // The workers' reports name this runner; none may run once it is gone.
  search_.RequestStop();
  search_.Wait();
}

bool FormulaSearchRunner::Start(std::optional<std::uint32_t> seed) {
  FormulaSearchOptions options;
  options.seed = seed;
  options.reportInterval = std::chrono::milliseconds(kSampleIntervalMs / 2);
  // The workers yield to the window's thread, which then answers the user
  // at once while the search keeps every core busy.
  options.lowerWorkerPriority = true;
  rowLimit_ = options.rowLimit;

  // The run's ticket is taken once the search has started; a worker's first
  // report waits the moment it takes this thread to return from Start.
  auto ticketPromise = std::make_shared<std::promise<RoadTicket>>();
  std::shared_future<RoadTicket> ticket = ticketPromise->get_future().share();
  FormulaSearchCallbacks callbacks;
  callbacks.onCandidate = [latest = latest_](const std::string& formula, std::uint64_t) {
    latest->Update([&formula](std::string& kept) { kept.assign(formula); });
  };
  callbacks.onRow = [this, ticket](const SearchRow& row) { road_.Post(ticket.get(), [this, row] { Receive(row); }); };
  callbacks.onPeriodCountRewritten = [this, ticket](const std::string& drawsText) {
    road_.Post(ticket.get(), [this, text = QString::fromStdString(drawsText)] { emit periodBoxRewritten(text); });
  };
  callbacks.onEnd = [this, ticket](SearchEnd end, std::uint64_t) {
    road_.Finish(ticket.get(), [this, end] { Finish(end); });
  };

  // A start while the last search's workers are still finishing their
  // candidate waits for them inside Start (at most one candidate each).
  const bool started = search_.Start(options, std::move(callbacks));
  ticketPromise->set_value(started ? road_.Begin() : RoadTicket{0});
  if (!started) return false;
  rows_ = 0;
  received_ = 0;
  // Rows of the replaced run still waiting to be shown are its own.
  rowBatches_.Clear();
  failure_.clear();
  rate_.Start();
  sampler_.Start();
  emit statusChanged(StatusText());
  return true;
}

void FormulaSearchRunner::Stop() { search_.RequestStop(); }

bool FormulaSearchRunner::Running() const { return search_.Running() && rows_ < rowLimit_; }

void FormulaSearchRunner::DropPendingCandidate() { latest_->Take(); }

QString FormulaSearchRunner::StatusText() const {
  if (!road_.Busy() && !failure_.isEmpty()) return ui::Tr("公式搜索失败：") + failure_;
  const std::uint64_t verified = search_.Verified();
  const QString state = road_.Busy() ? ui::Tr("正在搜索公式：") : ui::Tr("公式搜索已结束：");
  const auto perSecond = static_cast<qulonglong>(rate_.PerSecond(verified) + 0.5);
  if (luck_) {
    return state + QString::fromStdString(luck_(verified, rows_)) + ui::Tr("（每秒 %1 个）").arg(perSecond);
  }
  return state + ui::Tr("已验证 %1 个，每秒 %2 个，已列出 %3 条").arg(verified).arg(perSecond).arg(rows_);
}

void FormulaSearchRunner::Sample() {
  if (const std::optional<std::string> formula = latest_->Take()) emit candidateShown(QString::fromStdString(*formula));
  emit statusChanged(StatusText());
}

void FormulaSearchRunner::Receive(const SearchRow& row) {
  rowBatches_.Add(row);
  // The row that reaches the limit ends the run: the list and the button
  // show it at once.
  if (++received_ >= rowLimit_) rowBatches_.Flush();
}

void FormulaSearchRunner::ShowRows(std::vector<SearchRow>& rows) {
  for (const SearchRow& row : rows) {
    ++rows_;
    emit rowFound(row);
  }
}

void FormulaSearchRunner::Finish(SearchEnd end) {
  rowBatches_.Flush();
  failure_ = end == SearchEnd::Failed ? QString::fromStdString(search_.Failure()) : QString();
  rate_.Stop();
  sampler_.Stop();
  Sample();
  emit ended();
}

}  // namespace stellix

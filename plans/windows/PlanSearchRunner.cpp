#include "plans/windows/PlanSearchRunner.h"

#include <array>
#include <future>

namespace stellix {

PlanSearchRunner::PlanSearchRunner(PlanSearch& search, QObject* parent)
    : QObject(parent), search_(search), sampler_(this, kSampleIntervalMs, [this] { Sample(); }), road_(this) {}

PlanSearchRunner::~PlanSearchRunner() {
  if (road_.Busy()) {
    search_.Stop();
    search_.Wait();
  }
}

QString PlanSearchRunner::StatusText(int slot, double candidatesPerSecond, std::size_t plansFound) {
  static const std::array<const char*, 5> kSlotNames = {"20码", "5肖", "2头", "4尾", "2波"};
  const QString slotName = slot >= 1 && slot <= 5 ? QString::fromUtf8(kSlotNames[static_cast<std::size_t>(slot - 1)])
                                                  : QString();
  return QString("方案搜索：第 %1 个公式（%2）  每秒 %3 个  已找到 %4 个方案")
      .arg(slot)
      .arg(slotName)
      .arg(qRound64(candidatesPerSecond))
      .arg(plansFound);
}

PlanSearchStart PlanSearchRunner::Start(PlanSearchOptions options) {
  auto latest = std::make_shared<ProgressSlot<PlanCandidate>>();
  auto counters = std::make_shared<Counters>();
  // A run's reports carry its ticket, taken once the search has started: a
  // start refused while the last run is still storing supersedes nothing,
  // so that run's end still arrives. The worker's first report waits the
  // moment it takes the window thread to return from Start.
  auto ticketPromise = std::make_shared<std::promise<RoadTicket>>();
  std::shared_future<RoadTicket> ticket = ticketPromise->get_future().share();
  // Every candidate is reported; the sampler decides what is shown.
  options.candidateInterval = std::chrono::milliseconds(0);
  PlanSearchCallbacks callbacks;
  callbacks.onCandidate = [latest, counters](const PlanCandidate& candidate) {
    latest->Update([&candidate](PlanCandidate& kept) {
      kept.formula.assign(candidate.formula);
      kept.slot = candidate.slot;
      kept.accuracy = candidate.accuracy;
      kept.accuracyText.assign(candidate.accuracyText);
      kept.accepted = candidate.accepted;
    });
    counters->candidates.fetch_add(1, std::memory_order_relaxed);
  };
  callbacks.onPlanAdded = [this, counters, ticket](const FoundPlan&) {
    counters->plans.fetch_add(1, std::memory_order_relaxed);
    road_.Post(ticket.get(), [this] { emit planAdded(); });
  };
  callbacks.onEnd = [this, ticket](const PlanSearchEnd& end) {
    road_.Finish(ticket.get(), [this, end] { Finish(end); });
  };
  const PlanSearchStart started = search_.Start(std::move(callbacks), options);
  ticketPromise->set_value(started == PlanSearchStart::Started ? road_.Begin() : RoadTicket{0});
  if (started != PlanSearchStart::Started) return started;
  stopping_ = false;
  latest_ = std::move(latest);
  counters_ = std::move(counters);
  shownSlot_ = 1;
  rate_.Start();
  sampler_.Start();
  emit statusChanged(StatusText(1, 0, 0));
  return started;
}

void PlanSearchRunner::Stop() {
  stopping_ = true;
  search_.Stop();
}

void PlanSearchRunner::Sample() {
  if (!counters_) return;
  if (const std::optional<PlanCandidate> shown = latest_->Take()) {
    // The accepted candidate already belongs to the next slot.
    shownSlot_ = shown->accepted ? shown->slot % 5 + 1 : shown->slot;
    emit candidateShown(QString::fromStdString(shown->formula),
                        shown->accuracy ? QString::fromStdString(shown->accuracyText) : QStringLiteral("0"));
  }
  const double perSecond = rate_.PerSecond(counters_->candidates.load(std::memory_order_relaxed));
  emit statusChanged(StatusText(shownSlot_, perSecond, counters_->plans.load(std::memory_order_relaxed)));
}

void PlanSearchRunner::Finish(const PlanSearchEnd& end) {
  Sample();
  sampler_.Stop();
  rate_.Stop();
  QString status = QString("方案搜索结束：找到 %1 个方案，共试 %2 个公式").arg(end.plansAdded).arg(end.candidates);
  if (end.discardedFormulas > 0) status += QString("，舍弃未完成方案的 %1 个公式").arg(end.discardedFormulas);
  if (!end.stored) status += QStringLiteral("（方案列表未能保存）");
  if (!end.failure.empty()) status += QStringLiteral("；搜索失败：") + QString::fromStdString(end.failure);
  emit statusChanged(status);
  emit ended(end.reachedLimit);
}

}  // namespace stellix

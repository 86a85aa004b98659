#include "plans/windows/PlanSearchRunner.h"
#include "ui/ProgramLanguage.h"

#include <array>
#include <future>

namespace stellix {

PlanSearchRunner::PlanSearchRunner(PlanSearch& search, QObject* parent)
    : QObject(parent),
      search_(search),
      sampler_(this, kSampleIntervalMs, [this] { Sample(); }),
      addedPlans_(this, std::chrono::milliseconds(kPlanIntervalMs),
                  [this](std::vector<std::size_t>&) { emit planAdded(); }),
      road_(this) {}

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
  auto plansFound = std::make_shared<std::atomic<std::size_t>>(0);
  // A run's reports carry its ticket, taken once the search has started: a
  // start refused while the last run is still storing supersedes nothing,
  // so that run's end still arrives. The worker's first report waits the
  // moment it takes the window thread to return from Start.
  auto ticketPromise = std::make_shared<std::promise<RoadTicket>>();
  std::shared_future<RoadTicket> ticket = ticketPromise->get_future().share();
  // The worker reports a candidate twice per sample, not every one: a
  // report formats the accuracy and copies two texts, work the command line
  // does not do; the rate counts every scored formula through Candidates().
  options.candidateInterval = std::chrono::milliseconds(kSampleIntervalMs / 2);
  PlanSearchCallbacks callbacks;
  callbacks.onCandidate = [latest](const PlanCandidate& candidate) {
    latest->Update([&candidate](PlanCandidate& kept) {
      kept.formula.assign(candidate.formula);
      kept.slot = candidate.slot;
      kept.accuracy = candidate.accuracy;
      kept.accuracyText.assign(candidate.accuracyText);
      kept.accepted = candidate.accepted;
    });
  };
  callbacks.onPlanAdded = [this, plansFound, ticket](const FoundPlan& plan) {
    plansFound->fetch_add(1, std::memory_order_relaxed);
    road_.Post(ticket.get(), [this, index = plan.index] { addedPlans_.Add(index); });
  };
  callbacks.onEnd = [this, ticket](const PlanSearchEnd& end) {
    road_.Finish(ticket.get(), [this, end] { Finish(end); });
  };
  const PlanSearchStart started = search_.Start(std::move(callbacks), options);
  ticketPromise->set_value(started == PlanSearchStart::Started ? road_.Begin() : RoadTicket{0});
  if (started != PlanSearchStart::Started) return started;
  stopping_ = false;
  // Plans of a replaced run still waiting to be announced are its own.
  addedPlans_.Clear();
  latest_ = std::move(latest);
  plansFound_ = std::move(plansFound);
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
  if (!plansFound_) return;
  if (const std::optional<PlanCandidate> shown = latest_->Take()) {
    // The accepted candidate already belongs to the next slot.
    shownSlot_ = shown->accepted ? shown->slot % 5 + 1 : shown->slot;
    emit candidateShown(QString::fromStdString(shown->formula),
                        shown->accuracy ? QString::fromStdString(shown->accuracyText) : QStringLiteral("0"));
  }
  const double perSecond = rate_.PerSecond(search_.Candidates());
  emit statusChanged(StatusText(shownSlot_, perSecond, plansFound_->load(std::memory_order_relaxed)));
}

void PlanSearchRunner::Finish(const PlanSearchEnd& end) {
  addedPlans_.Flush();
  Sample();
  sampler_.Stop();
  rate_.Stop();
  QString status = QString("方案搜索结束：找到 %1 个方案，共试 %2 个公式").arg(end.plansAdded).arg(end.candidates);
  if (end.discardedFormulas > 0) status += QString("，舍弃未完成方案的 %1 个公式").arg(end.discardedFormulas);
  if (!end.stored) status += ui::Tr("（方案列表未能保存）");
  if (!end.failure.empty()) status += ui::Tr("；搜索失败：") + QString::fromStdString(end.failure);
  emit statusChanged(status);
  emit ended(end.reachedLimit);
}

}  // namespace stellix

/*
 * Connects a PlanSearch worker to the window thread. The search's callbacks write into a shared
 * Feed, and a QTimer on this object's thread samples the Feed to emit the latest candidate and a
 * status line with a rate. Each successful Start gets a new run number and a new Feed. onEnd
 * queues Finish with that run number, so the late end of an earlier run is ignored. New plans and
 * the end are posted as queued calls, so their signals are emitted on this object's thread and not
 * on the worker.
 */
#include "plans/PlanSearchRunner.h"

#include <QMetaObject>
#include <array>
#include <atomic>
#include <mutex>

namespace stellix {

// What one run's worker reports, between its thread and the window thread.
struct PlanSearchRunner::Feed {
  std::mutex mutex;
  // Written by the worker for every candidate and read by Sample.
  PlanCandidate latest;  // guarded by mutex
  // Set with each candidate and cleared by Sample, so an unchanged candidate is not emitted again.
  bool fresh = false;    // guarded by mutex: latest not shown yet
  // Atomic so Sample can read it without the mutex; each onCandidate adds one.
  std::atomic<std::uint64_t> candidates{0};
  std::atomic<std::size_t> plans{0};
};

PlanSearchRunner::PlanSearchRunner(PlanSearch& search, QObject* parent) : QObject(parent), search_(search) {
  // Sample runs every kSampleIntervalMs while a run lasts.
  sampler_.setInterval(kSampleIntervalMs);
  connect(&sampler_, &QTimer::timeout, this, &PlanSearchRunner::Sample);
}

PlanSearchRunner::~PlanSearchRunner() {
  // run_ is non-zero once any Start has succeeded. The worker's callbacks capture this object, so
  // the search is stopped and waited for before the object goes.
  if (run_ != 0) {
    search_.Stop();
    search_.Wait();
  }
}

QString PlanSearchRunner::StatusText(int slot, double candidatesPerSecond, std::size_t plansFound) {
  static const std::array<const char*, 5> kSlotNames = {"20码", "5肖", "2头", "4尾", "2波"};
  // A slot outside 1..5 shows an empty name. The rate is rounded to the nearest whole number, so
  // 1234.6 shows as 1235.
  const QString slotName = slot >= 1 && slot <= 5 ? QString::fromUtf8(kSlotNames[static_cast<std::size_t>(slot - 1)])
                                                  : QString();
  return QString("方案搜索：第 %1 个公式（%2）  每秒 %3 个  已找到 %4 个方案")
      .arg(slot)
      .arg(slotName)
      .arg(qRound64(candidatesPerSecond))
      .arg(plansFound);
}

PlanSearchStart PlanSearchRunner::Start(PlanSearchOptions options) {
  auto feed = std::make_shared<Feed>();
  // run_ is not advanced yet: a refused Start must leave the current run, feed and timer as they
  // are.
  const std::uint64_t run = run_ + 1;
  // Every candidate is reported; the sampler decides what is shown.
  options.candidateInterval = std::chrono::milliseconds(0);
  PlanSearchCallbacks callbacks;
  callbacks.onCandidate = [feed](const PlanCandidate& candidate) {
    {
      std::lock_guard lock(feed->mutex);
      // The fields are copied one by one under the lock, so Sample never sees half of one
      // candidate and half of the next.
      feed->latest.formula.assign(candidate.formula);
      feed->latest.slot = candidate.slot;
      feed->latest.accuracy = candidate.accuracy;
      feed->latest.accuracyText.assign(candidate.accuracyText);
      feed->latest.accepted = candidate.accepted;
      feed->fresh = true;
    }
    feed->candidates.fetch_add(1, std::memory_order_relaxed);
  };
  callbacks.onPlanAdded = [this, feed](const FoundPlan&) {
    feed->plans.fetch_add(1, std::memory_order_relaxed);
    QMetaObject::invokeMethod(
        this, [this] { emit planAdded(); }, Qt::QueuedConnection);
  };
  // end is captured by value in the queued call, since the reference only lives as long as this
  // callback.
  callbacks.onEnd = [this, run](const PlanSearchEnd& end) {
    QMetaObject::invokeMethod(
        this, [this, run, end] { Finish(run, end); }, Qt::QueuedConnection);
  };
  const PlanSearchStart started = search_.Start(std::move(callbacks), options);
  if (started != PlanSearchStart::Started) return started;
  run_ = run;
  // This drops the runner's hold on the previous Feed. The previous run's callbacks keep their own
  // shared pointer to it.
  feed_ = std::move(feed);
  running_ = true;
  lastCount_ = 0;
  lastRate_ = 0;
  sinceSample_.start();
  sampler_.start();
  emit statusChanged(StatusText(1, 0, 0));
  return started;
}

void PlanSearchRunner::Stop() { search_.Stop(); }

void PlanSearchRunner::Sample() {
  // Before the first run there is nothing to sample.
  if (!feed_) return;
  PlanCandidate shown;
  bool fresh = false;
  {
    std::lock_guard lock(feed_->mutex);
    // The copy is taken under the lock, and the signals are emitted after it is released.
    shown = feed_->latest;
    fresh = feed_->fresh;
    feed_->fresh = false;
  }
  const std::uint64_t count = feed_->candidates.load(std::memory_order_relaxed);
  const qint64 elapsedMs = sinceSample_.restart();
  // 5000 new candidates over 250 ms give 20000 per second. A zero interval keeps the previous
  // rate.
  if (elapsedMs > 0) lastRate_ = static_cast<double>(count - lastCount_) * 1000.0 / static_cast<double>(elapsedMs);
  lastCount_ = count;
  // The accepted candidate already belongs to the next slot.
  const int slot = shown.accepted ? shown.slot % 5 + 1 : shown.slot;
  if (fresh)
    emit candidateShown(QString::fromStdString(shown.formula),
                        shown.accuracy ? QString::fromStdString(shown.accuracyText) : QStringLiteral("0"));
  emit statusChanged(StatusText(slot, lastRate_, feed_->plans.load(std::memory_order_relaxed)));
}

void PlanSearchRunner::Finish(std::uint64_t run, const PlanSearchEnd& end) {
  if (run != run_) return;  // the end of an earlier run, overtaken by a new one
  // A last sample makes the final counts appear before the end status replaces them.
  Sample();
  sampler_.stop();
  running_ = false;
  QString status = QString("方案搜索结束：找到 %1 个方案，共试 %2 个公式").arg(end.plansAdded).arg(end.candidates);
  if (end.discardedFormulas > 0) status += QString("，舍弃未完成方案的 %1 个公式").arg(end.discardedFormulas);
  if (!end.stored) status += QStringLiteral("（方案列表未能保存）");
  if (!end.failure.empty()) status += QStringLiteral("；搜索失败：") + QString::fromStdString(end.failure);
  emit statusChanged(status);
  // The argument tells whether the search ended because the list was full.
  emit ended(end.reachedLimit);
}

}  // namespace stellix

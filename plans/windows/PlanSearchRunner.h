#pragma once
// The window's side of the plan search: starts and stops core.planSearch and
// brings what its worker reports to the window thread over the road. The
// worker reports the candidate in hand twice per sample; those reports only
// land in a progress slot, which a timer on the window thread samples a few
// times a second for the candidate box, the accuracy label and the status
// bar (formula slot, candidates per second from the search's own count,
// plans found). Added plans and the end travel the road, which drops the
// reports of a run a later one replaced. Added plans are announced at most
// every kPlanIntervalMs (the first of a quiet spell at once, those found
// within the interval after it together), so the plan list refreshes a few
// times a second rather than once per plan.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plans/PlanSearch.h"
#include "ui/PacedBatches.h"
#include "ui/SearchRate.h"
#include "ui/WorkerRoad.h"

namespace stellix {

class PlanSearchRunner : public QObject {
  Q_OBJECT
 public:
  // How often the candidate display and the status are refreshed.
  static constexpr int kSampleIntervalMs = 250;
  static constexpr int kPlanIntervalMs = 100;

  explicit PlanSearchRunner(PlanSearch& search, QObject* parent = nullptr);
  // Stops a running search and waits until it has stored its list, so no
  // report outlives the runner.
  ~PlanSearchRunner() override;

  PlanSearchStart Start(PlanSearchOptions options = {});
  // Asks the worker to end after the candidate in hand.
  void Stop();
  // From a successful Start until it is asked to stop or its end has
  // reached the window thread. (A stopped search may still be storing its
  // list: a Start then answers Busy.)
  bool Running() const { return road_.Busy() && !stopping_; }

  // "方案搜索：..." for the status bar: the slot being filled, candidates
  // per second, plans found in this run.
  static QString StatusText(int slot, double candidatesPerSecond, std::size_t plansFound);

 signals:
  void candidateShown(const QString& formula, const QString& accuracyText);
  // Complete plans were appended to core.plans (one signal for the plans
  // found within one interval).
  void planAdded();
  void statusChanged(const QString& text);
  // The search has renumbered and stored the list (reachedLimit: it ended
  // because the list was full).
  void ended(bool reachedLimit);

 private:
  void Sample();
  void Finish(const PlanSearchEnd& end);

  PlanSearch& search_;
  std::shared_ptr<ProgressSlot<PlanCandidate>> latest_;
  std::shared_ptr<std::atomic<std::size_t>> plansFound_;  // by the current run
  int shownSlot_ = 1;
  bool stopping_ = false;
  SearchRate rate_;
  SampleTimer sampler_;
  PacedBatches<std::size_t> addedPlans_;  // the appended plans' indexes
  WorkerRoad road_;                       // declared last: gone before the members its reports use
};

}  // namespace stellix

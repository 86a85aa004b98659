#pragma once
// The window's side of the plan search: starts and stops core.planSearch and
// brings what its worker reports to the window thread. The worker reports
// every candidate; those reports only land in a shared slot, which a timer on
// the window thread samples a few times a second for the candidate box, the
// accuracy label and the status bar (formula slot, candidates per second,
// plans found). Added plans and the end are forwarded as queued calls.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "plans/PlanSearch.h"

namespace stellix {

class PlanSearchRunner : public QObject {
  Q_OBJECT
 public:
  // How often the candidate display and the status are refreshed.
  static constexpr int kSampleIntervalMs = 250;

  explicit PlanSearchRunner(PlanSearch& search, QObject* parent = nullptr);
  // Stops a running search and waits until it has stored its list, so no
  // report outlives the runner.
  ~PlanSearchRunner() override;

  PlanSearchStart Start(PlanSearchOptions options = {});
  // Asks the worker to end after the candidate in hand.
  void Stop();
  // From a successful Start until its end has reached the window thread.
  bool Running() const { return running_; }

  // "方案搜索：..." for the status bar: the slot being filled, candidates
  // per second over the last sample, plans found in this run.
  static QString StatusText(int slot, double candidatesPerSecond, std::size_t plansFound);

 signals:
  void candidateShown(const QString& formula, const QString& accuracyText);
  // A complete plan was appended to core.plans.
  void planAdded();
  void statusChanged(const QString& text);
  // The search has renumbered and stored the list (reachedLimit: it ended
  // because the list was full).
  void ended(bool reachedLimit);

 private:
  struct Feed;
  void Sample();
  void Finish(std::uint64_t run, const PlanSearchEnd& end);

  PlanSearch& search_;
  QTimer sampler_;
  QElapsedTimer sinceSample_;
  std::shared_ptr<Feed> feed_;
  std::uint64_t run_ = 0;
  std::uint64_t lastCount_ = 0;
  double lastRate_ = 0;
  bool running_ = false;
};

}  // namespace stellix

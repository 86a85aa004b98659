#pragma once
// The one road from a worker back to the window. Every page that runs work
// off the window thread (the load, the welcome connection, the searches, the
// plan verification, the statistics and back-tests) goes through it:
//
//   WorkerRoad road{this};
//   road.Run<Rows>([=](std::stop_token stop) { return Compute(stop); },
//                  [this](Rows rows) { Show(rows); },
//                  [this](const std::string& failure) { Complain(failure); });
//
// A job runs on the road's own worker thread; starting another cancels the
// one still running (and waits for it) first. Each job holds a ticket: what
// it delivers reaches the window thread only while its ticket is still the
// road's current one, so a superseded or cancelled job never shows stale
// results, and nothing reaches a context that is gone (the road is a member
// of its context, or destroyed before it: its destructor cancels the job
// and waits, so no report is made afterwards).
//
// What a worker reports thousands of times a second (the candidate in hand,
// counters) does not travel this road: it goes into one ProgressSlot, which
// a SampleTimer reads a few times a second.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include "work/CancellableWorker.h"

namespace stellix {

using RoadTicket = std::uint64_t;

class WorkerRoad {
 public:
  explicit WorkerRoad(QObject* context);
  // Cancels the running job and waits for it; nothing is delivered after.
  ~WorkerRoad();
  WorkerRoad(const WorkerRoad&) = delete;
  WorkerRoad& operator=(const WorkerRoad&) = delete;

  // Runs `work` on the worker; its result goes to `deliver` on the window
  // thread, or what it threw to `fail`, unless the job was superseded.
  template <typename Result>
  RoadTicket Run(std::function<Result(std::stop_token)> work, std::function<void(Result)> deliver,
                 std::function<void(const std::string&)> fail = {}) {
    return Start(
        [this, work = std::move(work), deliver = std::move(deliver)](std::stop_token stop, RoadTicket ticket) {
          auto result = std::make_shared<Result>(work(stop));
          Finish(ticket, [deliver, result] { deliver(std::move(*result)); });
        },
        std::move(fail));
  }

  // Runs a job that reports through Post itself (several reports, or its
  // own threads) and ends with Finish. Window thread only.
  RoadTicket Start(std::function<void(std::stop_token, RoadTicket)> job,
                   std::function<void(const std::string&)> fail = {});

  // A job that runs on a core object's own worker (the load sequence, the
  // searches) and reports through Post and Finish with this ticket: any
  // earlier job is superseded (its reports are dropped, its own worker is
  // its owner's to stop). Window thread only.
  RoadTicket Begin();

  // From any thread: runs `onWindow` on the window thread if `ticket` is
  // still current when it gets there.
  void Post(RoadTicket ticket, std::function<void()> onWindow) const;
  // Post for a job's last report: the road is no longer busy afterwards.
  void Finish(RoadTicket ticket, std::function<void()> onWindow) const;

  // Supersedes the current job: asks it to stop and drops whatever it still
  // reports. Returns at once. Window thread only.
  void Cancel();
  // Waits until the worker has returned (reports already posted stay
  // queued and are dropped or delivered by their ticket).
  void Wait();
  // A job was started and neither its end was delivered nor was it cancelled.
  bool Busy() const { return *busy_; }

 private:
  struct State {
    std::atomic<RoadTicket> ticket{0};
  };
  void Deliver(RoadTicket ticket, std::function<void()> onWindow, bool last) const;

  QObject* context_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  // Read and written on the window thread only; the delivered end of a job
  // clears it.
  std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
  CancellableWorker worker_;
};

// One value a worker writes as often as it likes and a timer samples: only
// the newest value is kept.
template <typename T>
class ProgressSlot {
 public:
  void Put(const T& value) {
    Update([&value](T& kept) { kept = value; });
  }
  // Changes the kept value in place: its texts keep their capacity, so a
  // worker that reports every candidate allocates nothing.
  template <typename Change>
  void Update(Change&& change) {
    std::lock_guard lock(mutex_);
    change(value_);
    fresh_ = true;
  }
  // The newest value since the last Take, if any.
  std::optional<T> Take() {
    std::lock_guard lock(mutex_);
    if (!fresh_) return std::nullopt;
    fresh_ = false;
    return value_;
  }

 private:
  std::mutex mutex_;
  T value_{};
  bool fresh_ = false;
};

// A timer on the window thread that samples progress while a run lasts.
class SampleTimer {
 public:
  SampleTimer(QObject* context, int intervalMs, std::function<void()> onSample);
  void Start();
  void Stop();
  bool Active() const { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace stellix

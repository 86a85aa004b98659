#pragma once
// One cancellable job at a time on a thread of its own: the load sequence,
// the plan search and the windows' road for background jobs (WorkerRoad) run
// their work here.
//
// Start cancels a job still running and waits for it before the new one
// begins, so two jobs of one worker never overlap. Whatever a job throws is
// caught on the worker and handed to the job's failure report as text:
// nothing escapes a worker thread (an escaping exception would end the
// whole program).

#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace stellix {

// The text of the exception being handled (inside a catch block):
// its what() for a standard exception, a plain note for anything else.
std::string CurrentExceptionText();

class CancellableWorker {
 public:
  using Job = std::function<void(std::stop_token)>;
  using FailureReport = std::function<void(const std::string& what)>;

  CancellableWorker() = default;
  ~CancellableWorker();  // cancels a running job and waits for it
  CancellableWorker(const CancellableWorker&) = delete;
  CancellableWorker& operator=(const CancellableWorker&) = delete;

  // Runs `job` on a new thread; a job still running is cancelled and
  // waited for first. When the job throws, `onFailure` gets the text on
  // the worker; an exception from `onFailure` itself is dropped.
  void Start(Job job, FailureReport onFailure = {});
  // Asks the running job to stop; returns at once.
  void Cancel();
  // Waits until the current job, if any, has returned.
  void Wait();

 private:
  std::mutex threadMutex_;  // guards thread_: starting and joining jobs
  std::jthread thread_;
  std::mutex stopMutex_;  // guards stop_, so Cancel never waits for a join
  std::stop_source stop_{std::nostopstate};
};

}  // namespace stellix

#include "work/CancellableWorker.h"

#include <exception>
#include <utility>

namespace stellix {

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

CancellableWorker::~CancellableWorker() {
  Cancel();
  Wait();
}

void CancellableWorker::Start(Job job, FailureReport onFailure) {
  std::lock_guard lock(threadMutex_);
  Cancel();
  if (thread_.joinable()) thread_.join();
  // The job's stop source is in place before the job starts, so a Cancel
  // made at once, even by the job itself, always reaches it.
  std::stop_source source;
  {
    std::lock_guard stopLock(stopMutex_);
    stop_ = source;
  }
  thread_ = std::jthread([job = std::move(job), onFailure = std::move(onFailure), stop = source.get_token()] {
    try {
      job(stop);
    } catch (...) {
      const std::string what = CurrentExceptionText();
      try {
        if (onFailure) onFailure(what);
      } catch (...) {
        // The report is the last word on this job; it has nowhere to go.
      }
    }
  });
}

void CancellableWorker::Cancel() {
  std::lock_guard lock(stopMutex_);
  if (stop_.stop_possible()) stop_.request_stop();
}

void CancellableWorker::Wait() {
  std::lock_guard lock(threadMutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace stellix

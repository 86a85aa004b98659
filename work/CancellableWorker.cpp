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
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  thread_ = std::jthread([job = std::move(job), onFailure = std::move(onFailure)](std::stop_token stop) {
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
  std::lock_guard stopLock(stopMutex_);
  stop_ = thread_.get_stop_source();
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

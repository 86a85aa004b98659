#pragma once
// The routes of stellix-feedd: the three draw feeds, the visit request, the
// notice and the sponsor page, all answered in GBK, and the kinds' source
// status (JSON, UTF-8) at kSourceStatusPath.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "feedd/ServedDraws.h"

namespace stellix::feedd {

struct FeedData {
  ServedDraws& served;
  // When set, the notice is this file's text (UTF-8, at most 64 KiB) instead
  // of the server's own. It is read at every request, so the welcome
  // window's states can be tried by changing the file while the server runs.
  std::string noticeFile;
};

// Ways to make answers slow or wrong, so clients' time-outs and failure
// paths can be tested.
struct Faults {
  int delayMs = 0;
  std::string delayPrefix;  // request targets (path and query) this applies to; "" = all
  std::string failPrefix;   // requests whose target starts with this fail; "" = none
  int failStatus = 500;
};

// Lets delayed answers end at once when the server stops.
class Shutdown {
 public:
  void Request() {
    {
      std::lock_guard lock(mutex_);
      requested_ = true;
    }
    changed_.notify_all();
  }
  // Sleeps up to `duration`; returns early when shutting down.
  void Sleep(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, duration, [this] { return requested_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool requested_ = false;
};

// The address the sponsor page is announced under when the request names no
// usable Host, e.g. "127.0.0.1:8086".
void InstallRoutes(httplib::Server& server, FeedData& data, const Faults& faults, Shutdown& shutdown,
                   std::string fallbackHost);

// The notice text (UTF-8) for a client that reached the server as `host`.
std::string NoticeText(FeedData& data, const std::string& host);

// Bounds on what a client may send, and one log line per request on stderr.
void ConfigureLimitsAndLog(httplib::Server& server);

}  // namespace stellix::feedd

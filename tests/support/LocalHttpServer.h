#pragma once
// An in-process HTTP server on a free loopback port for tests. Handlers that
// wait (to test time-outs) wait on Released(), which the destructor sets
// before stopping the server, so a test never hangs on its own server.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "support/PollUntil.h"

namespace stellix::test {

class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& server() { return server_; }

  // Binds 127.0.0.1 on a free port and serves on a thread.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    PollUntil([this] { return server_.is_running(); });
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Blocks a handler until the test ends or `limit` has passed.
  void WaitForRelease(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    ++blocked_;
    released_changed_.notify_all();
    released_changed_.wait_for(lock, limit, [this] { return released_; });
  }

  // Waits until a handler blocks in WaitForRelease; false after `limit`.
  bool WaitForABlockedHandler(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return released_changed_.wait_for(lock, limit, [this] { return blocked_ > 0; });
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
  int blocked_ = 0;
};

}  // namespace stellix::test

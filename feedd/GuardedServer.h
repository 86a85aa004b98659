#pragma once
// The HTTP server of stellix-feedd, guarded against clients that trickle
// their request: each connection carries one request, which must arrive
// whole (request line, headers and the small body the routes allow) within
// a deadline, or the connection is closed unanswered. The library's own
// per-read time-out cannot do this: a client that sends one byte now and
// then never runs into it. Enough workers serve that clients waiting out
// their deadline do not hold up a normal request.

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace stellix::feedd {

inline constexpr std::chrono::milliseconds kRequestDeadline{5000};
inline constexpr std::chrono::milliseconds kWriteTimeout{10000};
inline constexpr std::size_t kServerWorkers = 32;

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(std::chrono::milliseconds requestDeadline = kRequestDeadline);

 private:
  bool process_and_close_socket(socket_t sock) override;

  std::chrono::milliseconds requestDeadline_;
};

}  // namespace stellix::feedd

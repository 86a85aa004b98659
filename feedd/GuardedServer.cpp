/*
 * Each accepted connection is served through DeadlineStream, which buffers `recv` calls and stops
 * reading once a single deadline passes. That deadline is fixed when the socket is handed over, so
 * it covers the whole request. `process_and_close_socket` builds the stream from now plus
 * `requestDeadline_` and lets the library parse and answer exactly one request. It then shuts down
 * and closes the socket. `ReadyBefore` is the one wait used both ways: reads wait toward the fixed
 * request deadline, while each write gets a fresh `kWriteTimeout`. The constructor makes the
 * library run connections on a pool of `kServerWorkers` threads.
 */
#include "feedd/GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace stellix::feedd {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or `until` has passed.
bool ReadyBefore(socket_t sock, short events, Clock::time_point until) {
  // The time left is worked out again on every round, so a `poll` cut short by EINTR waits only
  // for the remainder and never restarts the full wait.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{sock, events, 0};
    // The wait is capped at 1,000,000 ms so the cast to `int` cannot overflow; a longer wait
    // simply loops, and a timed-out `poll` (0) comes back to the check above, which then returns
    // false.
    const int ready = poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 1'000'000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// On a failed `getpeername`/`getsockname`, `ip` and `port` are left untouched; for a family other
// than IPv4/IPv6, `port` is untouched and `ip` becomes empty because `text` starts zeroed.
void AddressOf(socket_t sock, bool remote, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  const int rc = remote ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                        : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

// A connection whose reading ends at one deadline for the whole request,
// however the client spaces its bytes; writes wait at most kWriteTimeout
// each.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, Clock::time_point readDeadline) : sock_(sock), readDeadline_(readDeadline) {}

  // Reports only bytes already buffered and never polls the socket.
  bool is_readable() const override { return begin_ < end_; }
  bool is_writable() const override { return ReadyBefore(sock_, POLLOUT, Clock::now() + kWriteTimeout); }

  // The socket is touched only when the buffer is drained. For example, 100 bytes received and a
  // 30-byte request returns 30, and the next call copies from offset 30 without a `recv`. A passed
  // deadline gives -1; a peer close (0) or `recv` error is passed through.
  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      if (!ReadyBefore(sock_, POLLIN, readDeadline_)) return -1;
      const ssize_t got = recv(sock_, buffer_.data(), buffer_.size(), 0);
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, count);
    begin_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    // Each write waits at most `kWriteTimeout` from now, independent of the read deadline.
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE.
    return send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  Clock::time_point readDeadline_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

GuardedServer::GuardedServer(std::chrono::milliseconds requestDeadline) : requestDeadline_(requestDeadline) {
  // The library calls this factory for its task queue, so connections run on `kServerWorkers`
  // threads.
  new_task_queue = [] { return new httplib::ThreadPool(kServerWorkers); };
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  // Taken once here, so every read of this request waits toward the same instant.
  DeadlineStream stream(sock, Clock::now() + requestDeadline_);
  bool closed = false;
  // One request per connection (close_connection = true): no later request
  // on the same connection can escape the deadline.
  const bool served = process_request(stream, true, closed, nullptr);
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace stellix::feedd

#pragma once
// HttpFetch: one HTTP request with a time-out, run on libcurl.
//
// The request looks like the one the program has always sent (agent, the
// completed header block, Referer, no cache) and the answer is the raw body
// bytes: callers convert them from GBK themselves. A fetch never blocks the
// caller's thread: AsyncFetch runs it on a worker and reports through a
// callback; Fetch is the blocking form for workers and the command line.
// A time-out or a cancellation ends the transfer inside libcurl; no thread
// is ever killed.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace stellix {

inline constexpr std::string_view kFetchAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
inline constexpr int kDefaultFetchTimeoutSeconds = 90;

// URL pieces as the request uses them. A URL without "http://" (any case)
// starts with its host.
std::string HostOf(std::string_view url);  // lower case, without the port
std::string PathOf(std::string_view url);  // from the first "/" after the host, query included; "/" if none
int PortOf(std::string_view url);          // 80 without a port, 0 when the port is not a number

// Cookies kept per host name and sent on later requests to that host.
class CookieStore {
 public:
  // The process-wide store every fetch uses unless given another.
  static CookieStore& Process();

  // Stores the cookies of a raw response header block (status line and
  // header lines, each ending in CR LF or a bare LF): for each line holding "Set-Cookie: " in
  // any letter case, the line's first 12 characters are removed and the rest
  // is split at its first "=" into name and data (attributes included). The
  // whole block is read however long it is, so no cookie is dropped.
  void StoreFromHeaders(std::string_view host, std::string_view rawHeaders);
  void Store(std::string_view host, std::string name, std::string data);
  // The "name=value; ..." text of a Cookie header for host ("" if none).
  // The value is the data up to its first ";": attributes such as path and
  // expires describe the cookie and are not sent back.
  std::string CookieHeaderFor(std::string_view host) const;
  // name -> data as stored, for inspection.
  std::map<std::string, std::string> CookiesOf(std::string_view host) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> byHost_;
};

struct FetchRequest {
  std::string url;
  std::string method;   // "", "GET" or "POST"; anything else fails at once
  std::string proxy;    // empty (after removing blanks): direct connection
  std::string headers;  // extra header lines, each ending in CR LF
  std::string body;     // POST body
  int timeoutSeconds = 0;  // 0 means 90 s; below 0 it is over at once (empty bytes)
};

enum class FetchOutcome { Completed, TimedOut, Cancelled, Failed };

struct FetchResult {
  // The body; empty unless the transfer completed. HTTP error statuses are
  // not examined: an error page's body is returned like any other.
  std::string body;
  FetchOutcome outcome = FetchOutcome::Failed;
  long status = 0;  // HTTP status when a response arrived
};

// The header block sent with a request: the caller's lines, then, each only
// when the block does not already hold its name (letter case ignored), the
// Accept line, "Referer: " + url and "Accept-Language: zh-cn". A POST with a
// body also gets Content-Type and Content-Length lines.
std::string CompleteHeaderBlock(std::string_view callerHeaders, std::string_view url,
                                std::string_view method, std::string_view body);

// Blocking fetch for worker threads. `stop` cancels the transfer.
FetchResult Fetch(const FetchRequest& request, std::stop_token stop = {},
                  CookieStore& cookies = CookieStore::Process());

// The plain GET the Macau feeds are read with: HTTP/1.0, the agent and the
// single header line "Accept: */*", no cookies, no cache. It gets the same
// time-out as every fetch (0 means 90 s), so a silent server cannot hang
// the loader.
FetchResult PlainGet(std::string_view url, int timeoutSeconds = 0, std::stop_token stop = {});

// One fetch on its own worker thread. The completion runs on that worker,
// exactly once, after the transfer has ended (completed, failed, timed out
// or cancelled). Destroying the object cancels the transfer and waits for
// the worker; never destroy it from inside its own completion.
class AsyncFetch {
 public:
  using Completion = std::function<void(FetchResult)>;

  AsyncFetch(FetchRequest request, Completion onDone, CookieStore& cookies = CookieStore::Process());
  ~AsyncFetch();
  AsyncFetch(const AsyncFetch&) = delete;
  AsyncFetch& operator=(const AsyncFetch&) = delete;

  void Cancel() { worker_.request_stop(); }
  // Waits until the completion has run.
  void Wait();

 private:
  std::jthread worker_;
};

}  // namespace stellix

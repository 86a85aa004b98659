#pragma once
// HttpFetch: one HTTP request with a time-out, run on libcurl.
//
// The request carries the program's agent and the completed header block
// (CompleteHeaderBlock: Accept, Referer, Accept-Language), and the answer is
// the raw body bytes: each caller decodes them itself (the feeds and the
// notice are GBK, the public sources answer in UTF-8 JSON). Fetch blocks, so
// the windows run it on their workers, never on the window thread; the stop
// token cancels the transfer. A time-out or a cancellation ends the transfer
// inside libcurl; no thread is ever killed.

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

#include "net/CookieStore.h"
#include "net/UrlParts.h"

namespace stellix {

inline constexpr std::string_view kFetchAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
inline constexpr int kDefaultFetchTimeoutSeconds = 90;
// The largest body a fetch keeps. The feeds, the notice and the visit answer
// are a few hundred kilobytes at most (a Hong Kong feed of every draw since
// 1976 is about 160 KB); 16 MiB leaves a hundredfold margin while an endless
// or hostile body ends long before it can take the machine's memory.
inline constexpr std::size_t kMaxFetchBodyBytes = 16 * 1024 * 1024;

struct FetchRequest {
  std::string url;
  std::string method;      // "", "GET" or "POST"; anything else fails at once
  std::string proxy;       // empty (after removing blanks): direct connection
  std::string headers;     // extra header lines, each ending in CR LF
  std::string body;        // POST body
  int timeoutSeconds = 0;  // 0 means 90 s; below 0 it is over at once (empty bytes)
  // Above 0: the time-out in milliseconds, in place of timeoutSeconds, for
  // a caller that shares one deadline among several requests.
  long timeoutMilliseconds = 0;
  std::size_t maxBodyBytes = kMaxFetchBodyBytes;  // a longer body ends the transfer: TooLarge
};

// TooLarge: the body grew past the request's cap; the transfer was ended
// there and nothing of the body is kept.
enum class FetchOutcome { Completed, TimedOut, Cancelled, Failed, TooLarge };

struct FetchResult {
  // The body; empty unless the transfer completed. HTTP error statuses are
  // not examined: an error page's body is returned like any other.
  std::string body;
  FetchOutcome outcome = FetchOutcome::Failed;
  long status = 0;    // HTTP status when a response arrived
  std::string error;  // why a Failed transfer failed (the HTTP client's words)
};

// The time-out a request's timeoutSeconds stands for (0 means 90 s).
int EffectiveTimeoutSeconds(int timeoutSeconds);

// The header block sent with a request: the caller's lines, then, each only
// when the block does not already hold its name (letter case ignored), the
// Accept line, "Referer: " + url and "Accept-Language: zh-cn". A POST with a
// body also gets a Content-Length line, and the form Content-Type line when
// the caller's lines name no Content-Type.
std::string CompleteHeaderBlock(std::string_view callerHeaders, std::string_view url, std::string_view method,
                                std::string_view body);

// Blocking fetch for worker threads. `stop` cancels the transfer.
FetchResult Fetch(const FetchRequest& request, std::stop_token stop = {},
                  CookieStore& cookies = CookieStore::Process());

// The plain GET the Macau feeds are read with: HTTP/1.0, the agent and the
// single header line "Accept: */*", no cookies, no cache. It gets the same
// time-out as every fetch (0 means 90 s), so a silent server cannot hang
// the loader.
FetchResult PlainGet(std::string_view url, int timeoutSeconds = 0, std::stop_token stop = {},
                     std::size_t maxBodyBytes = kMaxFetchBodyBytes);

}  // namespace stellix

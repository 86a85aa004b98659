#pragma once
// What the readers of the public draw sources share: how a source is asked
// (time-out, body cap, the pause between requests), what a read gives (the
// draws that pass the per-draw rules, the refused ones named, the requests
// made, or why the read failed) and the progress a long read reports.

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "draws/FeedWriter.h"
#include "net/HttpFetch.h"

namespace stellix {

// One answer of a public source is a few tens of kilobytes (92 days of Hong
// Kong draws with their prize tables, a year of Macau draws); 4 MiB leaves
// a hundredfold margin while a hostile or endless body ends early.
inline constexpr std::size_t kSourceAnswerMaxBytes = 4 * 1024 * 1024;
inline constexpr int kSourceTimeoutSeconds = 30;
// The sources are public services read without a contract: at least this
// long between two requests to one source.
inline constexpr std::chrono::milliseconds kSourcePause{300};

struct SourceSettings {
  int timeoutSeconds = kSourceTimeoutSeconds;
  std::chrono::milliseconds pause = kSourcePause;
  std::size_t maxBodyBytes = kSourceAnswerMaxBytes;
};

// Requests done of those planned; planned is 0 while the number is not
// known in advance (a full Macau read ends at the first empty year).
struct SourceProgress {
  int done = 0;
  int planned = 0;
};
using SourceProgressSink = std::function<void(const SourceProgress&)>;

struct SourceRead {
  std::vector<FeedDraw> draws;       // newest first, one per period
  std::vector<std::string> refused;  // "2025134：号码 50 不在 1–49 之内"
  int requests = 0;                  // requests sent
  std::string failure;               // why the read failed; "" when every answer arrived whole
  bool failed() const { return !failure.empty(); }
};

// Keeps a draw that passes the per-draw rules, or names it among the
// refused with the rule it breaks.
void KeepOrRefuse(FeedDraw draw, SourceRead& read);

// Adds what one answer gave to the whole read.
void TakeAnswer(SourceRead&& answer, SourceRead& read);

// Orders the draws newest first and keeps one draw per period (the first
// met: windows and years do not overlap, so a period met twice is the same
// answer read twice).
void NewestFirstOnePerPeriod(std::vector<FeedDraw>& draws);

// Why a fetch gave no body, naming the address; "" when it completed,
// whatever its status: the caller reads an error status itself, since the
// Hong Kong source explains its 400s in the body.
std::string FetchFailure(const FetchResult& fetched, std::string_view url, const SourceSettings& settings);

// "HTTP 500：URL" for a status other than 2xx; "" for a 2xx status.
std::string StatusFailure(long status, std::string_view url);

// Waits `pause` before the next request; false at once when `stop` is
// requested, so a cancelled read does not sit out its pauses.
bool PauseBeforeNextRequest(std::chrono::milliseconds pause, std::stop_token stop);

// The failure of a read stopped through its stop token.
std::string CancelledFailure(std::string_view url);

}  // namespace stellix

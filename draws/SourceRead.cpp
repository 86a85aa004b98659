/*
 * Shared helpers for the public-source readers: they sort each draw into the kept or refused list,
 * merge one answer into a whole read, order and deduplicate the kept draws, turn fetch outcomes
 * and HTTP statuses into failure texts, and pause between requests. A reader collects draws with
 * KeepOrRefuse and TakeAnswer, then calls NewestFirstOnePerPeriod once at the end, as WalkYears
 * does.
 */
#include "draws/SourceRead.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "draws/DrawFile.h"

namespace stellix {

// DrawFault returns "" for a draw that passes; any other text is the rule it breaks and is put
// after the period.
void KeepOrRefuse(FeedDraw draw, SourceRead& read) {
  std::string fault = DrawFault(draw);
  if (fault.empty()) {
    read.draws.push_back(std::move(draw));
  } else {
    read.refused.push_back(draw.period + "：" + fault);
  }
}

// Only the draws and refused texts are carried over; the answer's request count and failure are
// not, so the caller counts requests and checks failures itself.
void TakeAnswer(SourceRead&& answer, SourceRead& read) {
  read.draws.insert(read.draws.end(), std::make_move_iterator(answer.draws.begin()),
                    std::make_move_iterator(answer.draws.end()));
  read.refused.insert(read.refused.end(), std::make_move_iterator(answer.refused.begin()),
                      std::make_move_iterator(answer.refused.end()));
}

// Stable sort then unique keeps the earliest-added draw of each period: "2025002" (a), "2025001",
// "2025002" (b) sort to a, b, 2025001, and unique drops b.
void NewestFirstOnePerPeriod(std::vector<FeedDraw>& draws) {
  // Periods have seven digits once they passed the per-draw rules, so the
  // texts order as the numbers do.
  std::stable_sort(draws.begin(), draws.end(),
                   [](const FeedDraw& a, const FeedDraw& b) { return a.period > b.period; });
  const auto end = std::unique(draws.begin(), draws.end(),
                               [](const FeedDraw& a, const FeedDraw& b) { return a.period == b.period; });
  draws.erase(end, draws.end());
}

std::string FetchFailure(const FetchResult& fetched, std::string_view url, const SourceSettings& settings) {
  const std::string where(url);
  switch (fetched.outcome) {
    case FetchOutcome::Completed:
      return "";
    case FetchOutcome::TimedOut:
      return "读取超时（" + std::to_string(EffectiveTimeoutSeconds(settings.timeoutSeconds)) + " 秒）：" + where;
    case FetchOutcome::Cancelled:
      return CancelledFailure(url);
    case FetchOutcome::TooLarge:
      // Integer division, so the default 4 MiB cap is reported as 4096 KiB.
      return "回答超过 " + std::to_string(settings.maxBodyBytes / 1024) + " KiB：" + where;
    case FetchOutcome::Failed:
      break;
  }
  return "无法连接：" + where + (fetched.error.empty() ? "" : "（" + fetched.error + "）");
}

std::string StatusFailure(long status, std::string_view url) {
  if (status >= 200 && status <= 299) return "";
  return "HTTP " + std::to_string(status) + "：" + std::string(url);
}

bool PauseBeforeNextRequest(std::chrono::milliseconds pause, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  if (pause <= std::chrono::milliseconds::zero()) return true;
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // Waits the whole pause unless a stop is requested, which wakes it at once.
  woken.wait_for(lock, stop, pause, [] { return false; });
  return !stop.stop_requested();
}

std::string CancelledFailure(std::string_view url) { return "已取消：" + std::string(url); }

}  // namespace stellix

#pragma once
// The official Hong Kong Mark Six results: the GraphQL service the Hong Kong
// Jockey Club's own results page reads. One POST asks for the draws of a date
// range; the service answers only the query text it knows (any other text is
// refused with "WHITELIST_ERROR"), so the text lives here, byte for byte, and
// nowhere else. A range wider than 92 days answers an empty list without an
// error, so the history is read in windows of at most 92 days.

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "draws/SourceRead.h"

namespace stellix {

inline constexpr std::string_view kHongKongResultsAddress = "https://info.cld.hkjc.com/graphql/base/";
// The page the service expects its requests from.
inline constexpr std::string_view kHongKongResultsOrigin = "https://bet.hkjc.com";
inline constexpr std::string_view kHongKongResultsReferer = "https://bet.hkjc.com/";

// The fields of one draw. Its own constant: the query of the coming draw
// (marksixDraw) asks for the same fragment.
inline constexpr std::string_view kLotteryDrawsFragment = R"(fragment lotteryDrawsFragment on LotteryDraw {
  id
  year
  no
  openDate
  closeDate
  drawDate
  status
  snowballCode
  snowballName_en
  snowballName_ch
  lotteryPool {
    sell
    status
    totalInvestment
    jackpot
    unitBet
    estimatedPrize
    derivedFirstPrizeDiv
    lotteryPrizes {
      type
      winningUnit
      dividend
    }
  }
  drawResult {
    drawnNo
    xDrawnNo
  }
})";

// The operation of the results of a date range.
inline constexpr std::string_view kMarksixResultOperation =
    R"(query marksixResult($lastNDraw: Int, $startDate: String, $endDate: String, $drawType: LotteryDrawType) {
  lotteryDraws(lastNDraw: $lastNDraw, startDate: $startDate, endDate: $endDate, drawType: $drawType) {
    ...lotteryDrawsFragment
  }
})";

// The operation of the coming draw and the newest drawn ones; it takes no
// variables.
inline constexpr std::string_view kMarksixDrawOperation = R"(query marksixDraw {
  timeOffset {
    m6
    ts
  }
  lotteryDraws {
    ...lotteryDrawsFragment
  }
})";

// The query texts sent: the fragment, a blank line, the operation.
std::string MarksixResultQuery();
std::string MarksixDrawQuery();

// The service's history starts with the draw of this day.
inline constexpr std::chrono::year_month_day kHongKongFirstDrawDay{std::chrono::year(1993), std::chrono::January,
                                                                   std::chrono::day(5)};
// The widest date range the service answers, both days counted.
inline constexpr int kHongKongWindowDays = 92;

struct DateWindow {
  std::chrono::year_month_day start;
  std::chrono::year_month_day end;  // inclusive
};

// The windows that cover start..end (both inclusive), each of at most
// kHongKongWindowDays days, laid from `end` backwards: the first ends on
// `end`, the last starts on `start`. None when start is after end.
std::vector<DateWindow> HongKongWindows(std::chrono::year_month_day start, std::chrono::year_month_day end);

// The POST body asking for the results of one window:
// {"operationName":"marksixResult","variables":{"lastNDraw":null,"startDate":"YYYYMMDD",
// "endDate":"YYYYMMDD","drawType":"All"},"query":QUERY}
std::string MarksixResultRequestBody(const DateWindow& window);

// The POST body asking for the coming draw:
// {"operationName":"marksixDraw","variables":{},"query":QUERY}
std::string MarksixDrawRequestBody();

// The header lines sent with every request.
std::string MarksixResultHeaders();

// Reads one answer {"data":{"lotteryDraws":[...]}}: the draws whose status is
// "Result" (a coming draw is skipped), each with period year × 1000 + no,
// the date of drawDate and the numbers drawnNo + xDrawnNo, checked with the
// per-draw rules (a broken draw is refused and named, the others kept). An
// error list is a failure naming its messages; a text of another shape is
// a failure.
SourceRead ParseHongKongResults(std::string_view body);

// Reads start..end window by window (newest first), pausing between the
// requests. Any window that fails fails the whole read, whose draws must
// then not be used. An empty window is no failure (there were no draws from
// February to September 2020).
SourceRead ReadHongKongResults(std::string_view address, std::chrono::year_month_day start,
                               std::chrono::year_month_day end, const SourceSettings& settings,
                               std::stop_token stop = {}, const SourceProgressSink& progress = {});

// The draw the service lists as coming (its status is not "Result"), its
// fields read as the service writes them, without converting time zones.
struct ComingDraw {
  std::string period;     // year × 1000 + no, "2026135"
  std::string date;       // the day of drawDate, "YYYY-MM-DD"
  std::string closeDate;  // the day of closeDate, "YYYY-MM-DD"
  std::string closeTime;  // the time of closeDate, "HH:MM"
};

struct MarksixDrawRead {
  std::optional<ComingDraw> coming;  // nothing: the service lists no coming draw
  SourceRead drawn;                  // the drawn ones it lists; drawn.failure says why the read failed
  bool failed() const { return drawn.failed(); }
};

// Reads one answer {"data":{"timeOffset":{...},"lotteryDraws":[...]}}: the
// earliest coming draw and the drawn ones (checked as ParseHongKongResults
// checks them). An error list, a text of another shape, or a coming draw
// whose period, drawDate or closeDate cannot be read is a failure; a list
// without a coming draw is no failure (no next draw is known).
MarksixDrawRead ParseMarksixDraw(std::string_view body);

// Asks the service for the coming draw: one request, bounded in size and
// time by `settings`.
MarksixDrawRead ReadHongKongNextDraw(std::string_view address, const SourceSettings& settings,
                                     std::stop_token stop = {});

}  // namespace stellix

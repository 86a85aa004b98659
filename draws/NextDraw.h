#pragma once
// The newest draw and the next one of a kind, as the main window's draw line
// and `stellix-cli next` show them. Hong Kong's next draw is what the data
// server read from the official source (its day and close of sales); the
// Macau kinds draw every evening at a fixed time, so theirs follows from
// the newest draw's day and the clock. The newest draw's zodiac is the
// one of the lunar year its day falls in.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "domain/LotteryKind.h"
#include "draws/SourceStatus.h"

namespace stellix {

// Hong Kong and Macau keep UTC+8 all year; the draw times are read in it
// whatever time zone the program runs in.
inline constexpr std::chrono::hours kDrawZoneOffset{8};

// The usual evening draw time of a daily kind, local time of Macau.
struct DailyDrawTime {
  int hour = 0;
  int minute = 0;
};

// 澳门六合彩 about 22:32, 澳门新六合彩 about 21:32; nothing for Hong Kong,
// which does not draw every day.
std::optional<DailyDrawTime> DailyDrawTimeOf(LotteryKind kind);

struct NextDraw {
  std::string period;         // "2026135"; "" when not known (the daily kinds)
  std::string date;           // "YYYY-MM-DD"
  std::string time;           // "HH:MM"
  bool closeOfSales = false;  // true: `time` is the close of sales the source gave; false: the usual draw time
  std::string closeDate;      // the day of the close of sales, "YYYY-MM-DD" (Hong Kong)
};

// The first evening draw (at `time`, UTC+8) on a day after `newestDraw` that
// is still to come at `now`: the day after the newest draw when that draw
// is not yet past, else the first one after `now`. Without a newest draw,
// the first one after `now`.
NextDraw NextDailyDraw(DailyDrawTime time, std::optional<std::chrono::year_month_day> newestDraw,
                       std::chrono::system_clock::time_point now);

// The kind's next draw for a served status: Hong Kong's as the server read
// it (nothing when it read none, or when the newest draw has reached it),
// a daily kind's computed from its newest draw and `now`.
std::optional<NextDraw> NextDrawOf(const SourceStatus& status, std::chrono::system_clock::time_point now);

// "一" .. "日": the day of the week in a Chinese date ("2026-12-15（二）").
std::string_view ChineseWeekday(std::chrono::year_month_day day);

// The facts of a drawn draw the draw line shows.
struct DrawFacts {
  std::string period;
  std::string date;  // "YYYY-MM-DD"
  std::string weekday;
  int special = 0;
  std::string zodiac;  // of the special number, in the lunar year of the draw's day
  std::string colour;  // "红", "蓝", "绿"
};

// The facts of a draw with this period, day and special number; nothing
// when the day is not a date the lunar calendar covers or the special
// number is not 1..49.
std::optional<DrawFacts> DrawFactsOf(std::string period, std::string_view date, int special);

// "最新 2026134 期 12-12（六）特码 45 狗 红波".
std::string NewestDrawText(const DrawFacts& facts);
// "下期：2026-12-15（二）21:15 截止" (Hong Kong), "下期：2026-12-15（二）约 22:32 开奖" (the daily kinds).
std::string NextDrawText(const NextDraw& next);

// The draw line of a served status: the newest draw, then the next one when
// it is known; "" when the status names no readable newest draw.
std::string DrawLineText(const SourceStatus& status, std::chrono::system_clock::time_point now);

}  // namespace stellix

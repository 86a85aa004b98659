#include "draws/NextDraw.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "attributes/LunarCalendar.h"
#include "attributes/NumberAttributeTable.h"
#include "domain/BallNumber.h"
#include "domain/Wave.h"
#include "draws/DrawDate.h"

namespace stellix {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::string TimeText(int hour, int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

// Periods are seven digits by the draw files' rules, so a longer text is a
// later period and texts of one length order as their numbers do.
bool PeriodAfter(const std::string& period, const std::string& than) {
  if (period.size() != than.size()) return period.size() > than.size();
  return period > than;
}

// "2026-12-15（二）".
std::string DateWithWeekday(const std::string& date) {
  const std::optional<year_month_day> day = ParseDrawDate(date);
  if (!day) return date;
  return date + "（" + std::string(ChineseWeekday(*day)) + "）";
}

}  // namespace

std::optional<DailyDrawTime> DailyDrawTimeOf(LotteryKind kind) {
  switch (kind) {
    case LotteryKind::Macau:
      return DailyDrawTime{22, 32};
    case LotteryKind::NewMacau:
      return DailyDrawTime{21, 32};
    case LotteryKind::HongKong:
      break;
  }
  return std::nullopt;
}

NextDraw NextDailyDraw(DailyDrawTime time, std::optional<year_month_day> newestDraw,
                       std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // The clock as a Macau wall clock: a sys_time shifted by the offset, so
  // its days are the local days.
  const sys_seconds localNow = floor<seconds>(now) + kDrawZoneOffset;
  const sys_days today = floor<days>(localNow);
  const auto drawOn = [time](sys_days day) { return day + hours(time.hour) + minutes(time.minute); };
  const sys_days firstToCome = drawOn(today) > localNow ? today : today + days(1);
  const sys_days day = newestDraw ? std::max(sys_days(*newestDraw) + days(1), firstToCome) : firstToCome;
  NextDraw next;
  next.date = FormatDrawDate(year_month_day(day));
  next.time = TimeText(time.hour, time.minute);
  return next;
}

std::optional<NextDraw> NextDrawOf(const SourceStatus& status, std::chrono::system_clock::time_point now) {
  if (const std::optional<DailyDrawTime> daily = DailyDrawTimeOf(status.kind)) {
    return NextDailyDraw(*daily, ParseDrawDate(status.newestDate), now);
  }
  if (status.nextDate.empty()) return std::nullopt;
  // A read made before the draw that is now the newest one: no longer next.
  if (!status.newest.empty() && !PeriodAfter(status.nextPeriod, status.newest)) return std::nullopt;
  NextDraw next;
  next.period = status.nextPeriod;
  next.date = status.nextDate;
  next.time = status.nextCloseTime;
  next.closeOfSales = true;
  next.closeDate = status.nextCloseDate;
  return next;
}

std::string_view ChineseWeekday(year_month_day day) {
  static constexpr std::array<std::string_view, 7> kNames = {"日", "一", "二", "三", "四", "五", "六"};
  return kNames[std::chrono::weekday(sys_days(day)).c_encoding()];
}

std::optional<DrawFacts> DrawFactsOf(std::string period, std::string_view date, int special) {
  const std::optional<year_month_day> day = ParseDrawDate(date);
  if (!day || special < 1 || special > 49) return std::nullopt;
  const std::optional<LunarDate> lunar =
      ToLunar({static_cast<int>(day->year()), static_cast<int>(static_cast<unsigned>(day->month())),
               static_cast<int>(static_cast<unsigned>(day->day()))});
  if (!lunar) return std::nullopt;
  const std::string number = TwoDigits(special);
  DrawFacts facts;
  facts.period = std::move(period);
  facts.date = std::string(date);
  facts.weekday = std::string(ChineseWeekday(*day));
  facts.special = special;
  facts.zodiac = std::string(NumberAttributeTable::ForYear(lunar->year)->ZodiacOf(number));
  facts.colour = std::string(WaveName(WaveOf(number)));
  return facts;
}

std::string NewestDrawText(const DrawFacts& facts) {
  // The period names the year, so the day is given as month and day: the
  // whole line then fits above the draw grid.
  return "最新 " + facts.period + " 期 " + facts.date.substr(5) + "（" + facts.weekday + "）特码 " +
         TwoDigits(facts.special) + " " + facts.zodiac + " " + facts.colour + "波";
}

std::string NextDrawText(const NextDraw& next) {
  std::string text = "下期：" + DateWithWeekday(next.date);
  if (!next.closeOfSales) return text + "约 " + next.time + " 开奖";
  // Sales close on the draw's day; another day is named.
  if (!next.closeDate.empty() && next.closeDate != next.date) text += "，" + next.closeDate.substr(5);
  return text + (text.ends_with("）") ? "" : " ") + next.time + " 截止";
}

std::string DrawLineText(const SourceStatus& status, std::chrono::system_clock::time_point now) {
  const std::optional<DrawFacts> facts = DrawFactsOf(status.newest, status.newestDate, status.newestSpecial);
  if (!facts) return {};
  std::string text = NewestDrawText(*facts);
  if (const std::optional<NextDraw> next = NextDrawOf(status, now)) text += "；" + NextDrawText(*next);
  return text;
}

}  // namespace stellix

#include "feedd/SampleDraws.h"

#include "text/SplitMix64.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace stellix::feedd {

namespace {

using namespace std::chrono;

// FNV-1a of the salt and period, stirred by splitmix64: a fixed function of
// its input on every platform, unlike the standard engines' distributions.
std::uint64_t Seed(std::string_view salt, std::string_view period) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (std::string_view part : {salt, std::string_view("/"), period}) {
    for (unsigned char c : part) {
      hash ^= c;
      hash *= 1099511628211ULL;
    }
  }
  return hash;
}

// Seven distinct numbers 1..49: a partial shuffle of 1..49.
std::array<int, 7> SampleNumbers(std::string_view salt, std::string_view period) {
  std::array<int, 49> pool{};
  for (int i = 0; i < 49; ++i) pool[i] = i + 1;
  std::uint64_t state = Seed(salt, period);
  std::array<int, 7> numbers{};
  for (int i = 0; i < 7; ++i) {
    const int pick = i + static_cast<int>(NextSplitMix64(state) % static_cast<std::uint64_t>(49 - i));
    std::swap(pool[i], pool[pick]);
    numbers[i] = pool[i];
  }
  return numbers;
}

std::string DateText(year_month_day date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::string PeriodText(int year, int number) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%03d", year, number);
  return text;
}

// Draws on the days `isDrawDay` accepts, from 1 January of the previous
// year up to `today`, numbered within each year; returned newest first.
template <typename DayFilter>
std::vector<FeedDraw> DrawsUpTo(year_month_day today, std::string_view salt, DayFilter isDrawDay) {
  std::vector<FeedDraw> draws;
  const sys_days last{today};
  int currentYear = 0;
  int number = 0;
  for (sys_days day{(today.year() - years{1}) / January / 1}; day <= last; day += days{1}) {
    const year_month_day date{day};
    if (!isDrawDay(day)) continue;
    if (static_cast<int>(date.year()) != currentYear) {
      currentYear = static_cast<int>(date.year());
      number = 0;
    }
    FeedDraw draw;
    draw.period = PeriodText(currentYear, ++number);
    draw.date = DateText(date);
    draw.numbers = SampleNumbers(salt, draw.period);
    draws.push_back(std::move(draw));
  }
  return {draws.rbegin(), draws.rend()};
}

}  // namespace

std::vector<FeedDraw> SampleHongKongDraws(year_month_day today) {
  return DrawsUpTo(today, "hk", [](sys_days day) {
    const weekday w{day};
    return w == Tuesday || w == Thursday || w == Saturday;
  });
}

std::vector<FeedDraw> SampleDailyDraws(year_month_day today, std::string_view salt) {
  return DrawsUpTo(today, salt, [](sys_days) { return true; });
}

}  // namespace stellix::feedd

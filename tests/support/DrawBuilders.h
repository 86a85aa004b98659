#pragma once
// Builders of draws for the tests: draw rows, draw histories, draw texts and
// draw files, so that no test writes them out by hand.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "domain/BallNumber.h"
#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "draws/FeedWriter.h"

namespace stellix::test {

// The fixed today of the hand-made histories: their 2024 draws take the
// table of 2024.
inline CivilDate MidJune2024() { return {2024, 6, 15}; }

// Two-digit numbers as the feeds write them.
using stellix::TwoDigits;

// The period text of draw `number` of `year`: "2024003".
inline std::string PeriodOf(int year, int number) {
  char period[16];
  std::snprintf(period, sizeof period, "%d%03d", year, number);
  return period;
}

// One draw as a draw file or a feed carries it. Only the Macau feed reads
// the date (for the year), so a fixed day of 2024 serves where none is given.
inline FeedDraw Draw(std::string period, const std::array<int, 7>& numbers, std::string date = "2024-01-01") {
  return FeedDraw{std::move(period), std::move(date), numbers};
}

// `count` draws of `year` dated `date`, newest first, numbered down from
// `newest`; numbers(i) gives the seven numbers of the i-th (0 the newest).
template <typename Numbers>
std::vector<FeedDraw> DrawsOfYear(int year, int newest, int count, const std::string& date, Numbers numbers) {
  std::vector<FeedDraw> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Draw(PeriodOf(year, newest - i), numbers(i), date));
  return draws;
}

// The draw text of seven numbers: two digits each, the special number last.
inline std::string DrawTextOf(const std::array<int, 7>& numbers) {
  std::string text;
  for (int n : numbers) text += TwoDigits(n);
  return text;
}

// The history the loader leaves for draws given newest first as
// (period, "n1,...,n7").
inline DrawSnapshot HistoryOfTexts(const std::vector<std::pair<std::string, std::string>>& draws,
                                   AttributeBuilder::TodayFn today = MidJune2024) {
  DrawHistory history(std::move(today));
  for (const auto& [period, numbers] : draws) history.AppendDraw(period, numbers);
  return history.Snapshot();
}

// The history the loader leaves for draws of a draw file.
inline DrawSnapshot HistoryOf(const std::vector<FeedDraw>& draws, AttributeBuilder::TodayFn today = MidJune2024) {
  DrawHistory history(std::move(today));
  AppendDraws(history, draws);
  return history.Snapshot();
}

// `count` draws of 2024 ending with period 2024<last>, newest first; the
// numbers rotate through 1..49 so that neighbouring draws differ.
inline DrawSnapshot DrawRun(int count, int last = 80) {
  std::vector<std::pair<std::string, std::string>> draws;
  for (int i = 0; i < count; ++i) {
    std::string numbers;
    for (int n = 0; n < 7; ++n) numbers += (n ? "," : "") + std::to_string((i * 7 + n * 3) % 49 + 1);
    draws.emplace_back(PeriodOf(2024, last - i), numbers);
  }
  return HistoryOfTexts(draws);
}

// One draw of 2024 per special number, newest first (specials[0] is grid
// row 1); the regular numbers are 01..06 and the periods count down from
// 2024100.
inline DrawRows DrawsWithSpecials(const std::vector<int>& specials) {
  const auto draws = DrawsOfYear(2024, 100, static_cast<int>(specials.size()), "2024-06-01", [&](int i) {
    return std::array<int, 7>{1, 2, 3, 4, 5, 6, specials[static_cast<std::size_t>(i)]};
  });
  return *HistoryOf(draws);
}

// Writes draws as a draw file: the header line, then the draws in the order
// given (a draw file lists the newest first).
inline void WriteDrawCsv(const std::filesystem::path& path, const std::vector<FeedDraw>& draws) {
  std::ofstream out(path, std::ios::binary);
  out << "period,date,n1,n2,n3,n4,n5,n6,special\n";
  for (const FeedDraw& draw : draws) {
    out << draw.period << ',' << draw.date;
    for (int n : draw.numbers) out << ',' << n;
    out << '\n';
  }
}

}  // namespace stellix::test

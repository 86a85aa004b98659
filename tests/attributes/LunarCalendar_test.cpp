/*
 * Checks the lunar-date conversion against fixed dates and, when a data file is present, against
 * every day of each lunar year it lists. Each file row gives a lunar year, the civil date of its
 * first day, its leap month number (0 for none) and its month lengths in order; the test walks
 * those days one by one and compares ToLunar's answer for each.
 */
#include "attributes/LunarCalendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace stellix {
namespace {

TEST(LunarCalendar, KnownDates) {
  struct Case {
    CivilDate date;
    LunarDate lunar;
  };
  const Case cases[] = {
      {{2024, 2, 10}, {2024, 1, false, 1}},  {{2024, 2, 9}, {2023, 12, false, 30}},
      {{1954, 2, 3}, {1954, 1, false, 1}},  // a new year some calendars put a day late
      {{2027, 2, 6}, {2027, 1, false, 1}},   {{2030, 2, 3}, {2030, 1, false, 1}},
      {{2030, 2, 2}, {2029, 12, false, 30}}, {{2023, 3, 22}, {2023, 2, true, 1}},  // the leap second month of 2023
      {{1901, 1, 1}, {1900, 11, false, 11}}, {{2049, 12, 31}, {2049, 12, false, 7}},
  };
  for (const auto& c : cases) {
    const auto lunar = ToLunar(c.date);
    ASSERT_TRUE(lunar) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(*lunar, c.lunar) << c.date.year << "-" << c.date.month << "-" << c.date.day << " got " << lunar->year
                               << "/" << lunar->month << (lunar->leap ? "L" : "") << "/" << lunar->day;
  }
  // The day before 1901, the first day of 2050 and the nonexistent 29 February 2023 each give an
  // empty result.
  EXPECT_FALSE(ToLunar({1900, 12, 31}));
  EXPECT_FALSE(ToLunar({2050, 1, 1}));
  EXPECT_FALSE(ToLunar({2023, 2, 29}));
  EXPECT_EQ(ZodiacOfYear(2024), "龙");
  EXPECT_EQ(ZodiacOfYear(2020), "鼠");
}

// Every lunar year of the data file: its first day starts month 1, the day
// before belongs to the previous year, and the months follow their lengths.
TEST(LunarCalendar, AgreesWithTheLunarYearsFile) {
  const std::filesystem::path file = std::filesystem::path(STELLIX_TEST_DATA_DIR) / "lunar-years.csv";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no lunar-years.csv in " << STELLIX_TEST_DATA_DIR;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // header
  int years = 0;
  using namespace std::chrono;
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string year, date, leap, days;
    std::getline(row, year, ',');
    std::getline(row, date, ',');
    std::getline(row, leap, ',');
    std::getline(row, days, ',');
    const int y = std::stoi(year), leapMonth = std::stoi(leap);
    // The start date is read by fixed positions, so the column must be written as YYYY-MM-DD.
    sys_days day = sys_days(std::chrono::year(std::stoi(date.substr(0, 4))) /
                            month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))) /
                            std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(8, 2)))));
    std::stringstream lengths(days);
    int length = 0, index = 0;
    while (lengths >> length) {
      for (int d = 1; d <= length; ++d, day += std::chrono::days(1)) {
        const year_month_day ymd(day);
        const CivilDate civil{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
        // The continue still runs the loop's increment, so days outside the supported years
        // advance the walk without being checked.
        if (civil.year < kFirstSupportedYear || civil.year > kLastSupportedYear) continue;
        const auto lunar = ToLunar(civil);
        ASSERT_TRUE(lunar);
        const bool leapMonthHere = leapMonth != 0 && index == leapMonth;
        // With a leap month L, the month at index L is the leap copy of month L and later months
        // keep their index as number; for leap month 2, indexes 0,1,2,3 give months 1, 2, leap 2,
        // 3.
        const int monthNumber = (leapMonth != 0 && index >= leapMonth) ? index : index + 1;
        ASSERT_EQ(*lunar, (LunarDate{y, monthNumber, leapMonthHere, d}))
            << civil.year << "-" << civil.month << "-" << civil.day;
      }
      ++index;
    }
    ++years;
  }
  // A file with fewer rows than this fails the test instead of passing on too few years.
  EXPECT_GE(years, 149);
}

}  // namespace
}  // namespace stellix

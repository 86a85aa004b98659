#include "attributes/LunarCalendar.h"

#include <array>
#include <chrono>
#include <ctime>

#include "domain/Today.h"
#include "domain/Wave.h"

namespace stellix {

namespace {

struct LunarYearEntry {
  int year;
  int newYearMonth;
  int newYearDay;
  int leapMonth;  // 0: none; else the month the leap month repeats
  int monthCount;
  unsigned thirtyDayMask;  // bit i: month i (calendar order) has 30 days
};

constexpr LunarYearEntry kLunarYears[] = {
#include "attributes/LunarYearTable.inc"
};

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int y, int m, int d) {
  return std::chrono::sys_days(std::chrono::year(y) / std::chrono::month(static_cast<unsigned>(m)) /
                               std::chrono::day(static_cast<unsigned>(d)))
      .time_since_epoch()
      .count();
}

long NewYearDay(const LunarYearEntry& entry) { return DaysFromCivil(entry.year, entry.newYearMonth, entry.newYearDay); }

}  // namespace

bool IsValidCivilDate(const CivilDate& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
  return std::chrono::year_month_day(std::chrono::year(date.year) /
                                     std::chrono::month(static_cast<unsigned>(date.month)) /
                                     std::chrono::day(static_cast<unsigned>(date.day)))
      .ok();
}

std::optional<LunarDate> ToLunar(const CivilDate& date) {
  if (date.year < kFirstSupportedYear || date.year > kLastSupportedYear || !IsValidCivilDate(date)) return std::nullopt;
  const long day = DaysFromCivil(date.year, date.month, date.day);
  // The lunar year in force: the last one whose first day is not after the date.
  const LunarYearEntry* entry = nullptr;
  for (const LunarYearEntry& candidate : kLunarYears) {
    if (NewYearDay(candidate) > day) break;
    entry = &candidate;
  }
  if (entry == nullptr) return std::nullopt;
  long offset = day - NewYearDay(*entry);
  for (int index = 0; index < entry->monthCount; ++index) {
    const int length = (entry->thirtyDayMask >> index) & 1U ? 30 : 29;
    if (offset < length) {
      LunarDate lunar;
      lunar.year = entry->year;
      // Months after a leap month are shifted by one in calendar order.
      const bool afterLeap = entry->leapMonth != 0 && index > entry->leapMonth;
      lunar.leap = entry->leapMonth != 0 && index == entry->leapMonth;
      lunar.month = afterLeap || lunar.leap ? index : index + 1;
      lunar.day = static_cast<int>(offset) + 1;
      return lunar;
    }
    offset -= length;
  }
  return std::nullopt;  // past the table's last month: cannot happen within 1901..2049
}

std::string_view ZodiacOfYear(int lunarYear) {
  int index = (lunarYear - 4) % 12;
  if (index < 0) index += 12;
  return kZodiacNames[static_cast<std::size_t>(index)];
}

CivilDate SystemToday() {
  const std::chrono::year_month_day today = LocalToday();
  return CivilDate{static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
                   static_cast<int>(static_cast<unsigned>(today.day()))};
}

}  // namespace stellix

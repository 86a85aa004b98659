#pragma once
// Gregorian to Chinese lunar date conversion for 1901..2049, driven by a
// table of the first day, leap month and month lengths of every lunar year.

#include <optional>
#include <string_view>

namespace stellix {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct LunarDate {
  int year = 0;       // the lunar year (the Gregorian year it starts in)
  int month = 0;      // 1..12
  bool leap = false;  // a leap month repeating `month`
  int day = 0;        // 1..30
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

inline constexpr int kFirstSupportedYear = 1901;
inline constexpr int kLastSupportedYear = 2049;

// True for a real Gregorian date.
bool IsValidCivilDate(const CivilDate& date);

// The lunar date of a Gregorian date; nothing for an invalid date or one
// whose year is outside 1901..2049.
std::optional<LunarDate> ToLunar(const CivilDate& date);

// Zodiac sign of a lunar year: the name at (year - 4) mod 12 of 鼠..猪.
std::string_view ZodiacOfYear(int lunarYear);

// Today's date in local time.
CivilDate SystemToday();

}  // namespace stellix

#pragma once
// The Macau draw histories, 澳门六合彩 and 澳门新六合彩: community pages (not an
// operator's) that list one year's draws as the JSON the data server's Macau
// feeds speak, {"data":[{"expect":"2025123","openCode":"01,...,07",
// "openTime":"2025-05-03 21:32:32"},...]}, seven numbers with the special
// number last. A kind's year lies at its base address + "/y/" + year, so one
// address setting replaces one kind's source.

#include <stop_token>
#include <string>
#include <string_view>

#include "domain/LotteryKind.h"
#include "draws/SourceRead.h"

namespace stellix {

inline constexpr std::string_view kMacauHistoryBase = "https://history.macaumarksix.com/history/macaujc";
inline constexpr std::string_view kNewMacauHistoryBase = "https://history.macaumarksix.com/history/macaujc2";
// A full read walks the years down to the first empty one, and never below
// this year, whatever a source answers.
inline constexpr int kMacauHistoryFloorYear = 2000;

// The default base address of a Macau kind (the 澳门六合彩 one for any other kind).
std::string_view MacauHistoryBase(LotteryKind kind);

// base + "/y/" + year.
std::string MacauYearUrl(std::string_view base, int year);

// Reads one year's answer: every draw of the list with period = expect, the
// date of openTime and the seven numbers of openCode, checked with the
// per-draw rules (a broken draw is refused and named, the others kept). An
// empty list (or a null one) is a year without draws; a text of another
// shape is a failure.
SourceRead ParseMacauYear(std::string_view body);

// Reads the years from `toYear` down to `fromYear`, pausing between the
// requests. Any year that fails fails the whole read, whose draws must then
// not be used.
SourceRead ReadMacauYears(std::string_view base, int fromYear, int toYear, const SourceSettings& settings,
                          std::stop_token stop = {}, const SourceProgressSink& progress = {});

// The whole history: the years from `currentYear` down, ending at the first
// year without draws that is not the current one (the current year may have
// none yet on its first days), or at kMacauHistoryFloorYear.
SourceRead ReadMacauHistory(std::string_view base, int currentYear, const SourceSettings& settings,
                            std::stop_token stop = {}, const SourceProgressSink& progress = {});

}  // namespace stellix

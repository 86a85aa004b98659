#pragma once
// When each favourite was saved: the table "收藏日期" beside the three kind
// tables, one row per favourite row (its kind table and row id), with the
// day it was saved and the newest draw's period the program held then. The
// kind tables keep the layout they always had; a file without this table
// (one an earlier version made) gets it at the first writable open, and
// every favourite it already holds gets that day and an empty period, which
// the favourites page fills in with the newest draw it first sees.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kFavouriteDatesTable = "收藏日期";

// Creates the table when the file has none and dates every favourite row
// without a date with `today` (YYYY-MM-DD). False with a reason when the
// name holds something other than a plain table of these columns.
bool EnsureFavouriteDates(sqlite3* db, std::string_view today, std::string& error);

// Whether the file holds the table as a plain table of its columns (a file
// opened read-only that an earlier version made may lack it).
bool HasFavouriteDates(sqlite3* db);

// Today's local date as YYYY-MM-DD.
std::string TodayDateText();

}  // namespace stellix

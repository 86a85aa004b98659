#pragma once
// The program's one database connection ("6h.ini"): the settings row, and per
// lottery kind the plan list row, the draw corrections and the favourite
// formulas. Every operation holds the one database lock for its whole length
// and runs in one transaction, so sequences from the window thread and the
// workers never interleave. Safe to call from any thread.
//
// Kind arguments are the kind label's text. Only the three lottery kind texts
// name a table; any other text behaves as a missing table: lists are empty,
// stores and deletes return false.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/SettingsRow.h"
#include "domain/StoredRecords.h"

struct sqlite3;

namespace stellix {

class Database {
 public:
  // The file the program keeps, in its working directory.
  static constexpr std::string_view kFileName = "6h.ini";

  // The message the program shows before it ends when the database cannot
  // be opened.
  static constexpr std::string_view kOpenFailedMessage =
      "数据库打开失败，程序运行将会不正常，请检查你的电脑使用环境是否存在问题。";

  struct OpenResult {
    std::unique_ptr<Database> database;  // null on failure
    std::string error;                   // why it failed, for diagnostics
    explicit operator bool() const { return database != nullptr; }
  };

  // Opens `file` ("6h.ini" in the working directory for the program),
  // creating it with the four tables and their shipped rows when it does not
  // exist. Fails when the file cannot be created, is not a database, or
  // lacks the program's tables; an existing file is never rewritten.
  static OpenResult Open(const std::filesystem::path& file);
  // Open that dates the favourites found without a date (a file an earlier
  // version made) with `today` (YYYY-MM-DD) instead of the local date.
  static OpenResult Open(const std::filesystem::path& file, std::string_view today);
  // Opens an existing `file` for reading only (the command line tool, which
  // may run beside the desktop program on the same folder): never creates,
  // repairs or writes it. Every store on such a connection fails.
  static OpenResult OpenReadOnly(const std::filesystem::path& file);

  ~Database();  // closes the connection
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The settings row (配置, id 1): 配1 and 配2, empty texts when missing.
  SettingsRow ReadSettingsRow();
  // Writes 配1 and 配2 of the settings row; false when the row is missing or
  // a value is refused (配1 holds at most 50 characters).
  bool WriteSettingsRow(const SettingsRow& row);
  // WriteSettingsRow that waits at most `busyWait` for a lock another
  // program holds (instead of the connection's five seconds) and says why it
  // failed: "" when the row was written. The window writes its settings
  // this way, so a database locked elsewhere costs it a moment, not a freeze.
  std::string WriteSettingsRowWithin(const SettingsRow& row, std::chrono::milliseconds busyWait);

  // The plan texts of the kind's plan list row (公式类 "方案"): its 公式 split
  // at "#" (empty pieces kept, the empty piece after the last "#" dropped),
  // at most the first kPlanListReadLimit of them. A search stops at 10
  // plans and plans are added by hand one at a time, so the limit is far
  // beyond any list the program makes; it bounds what a damaged row costs.
  static constexpr std::size_t kPlanListReadLimit = 10'000;
  std::vector<std::string> LoadPlanList(std::string_view kind);
  // Writes every plan text followed by "#" into that row's 公式 (an empty
  // list writes an empty text). Creates the row when the table has none.
  bool StorePlanList(std::string_view kind, const std::vector<std::string>& plans);

  // Every correction (公式类 "改号") of the kind, in record order, or the
  // database's error when they could not be read (a damaged table, a lock
  // another program held past the busy wait). A text that names no kind
  // has no corrections and no error.
  struct CorrectionsRead {
    std::vector<DrawCorrection> corrections;
    std::string error;  // "" when the read succeeded
    bool ok() const { return error.empty(); }
  };
  CorrectionsRead ReadCorrections(std::string_view kind);
  // The corrections as ReadCorrections gives them; none on an error.
  std::vector<DrawCorrection> ListCorrections(std::string_view kind);
  // Updates the correction of the period, or adds one when there is none.
  bool SaveCorrection(std::string_view kind, const DrawCorrection& correction);
  // Deletes the correction of the period; false when there is none.
  bool DeleteCorrection(std::string_view kind, std::string_view period);

  // Adds a favourite formula row, and beside it the day it was saved and
  // the newest period held then (savedOn, savedPeriod).
  bool AddFavourite(std::string_view kind, const FavouriteFormula& favourite);
  // The kind's favourites of one category (all favourite categories when
  // nothing is given), in record order, each with its saving day and period
  // (empty when the file keeps none). Rows of class "方案" or "改号" are no
  // favourites, and every row whose 公式 holds "|" is skipped.
  std::vector<FavouriteFormula> ListFavourites(std::string_view kind,
                                               std::optional<std::string_view> category = std::nullopt);
  // Deletes the first favourite row whose 公式 equals `formula`; false when
  // there is none. Plan and correction rows are never deleted here.
  bool DeleteFavourite(std::string_view kind, std::string_view formula);
  // Gives every favourite of the kind whose saving period is not known yet
  // (one dated at the first start with this version) `newestPeriod`: the
  // draws after it are the ones it never saw. False when it cannot be
  // stored.
  bool FillFavouritePeriods(std::string_view kind, std::string_view newestPeriod);

 private:
  Database(sqlite3* db, bool favouriteDates) : db_(db), favouriteDates_(favouriteDates) {}

  // One operation sequence: holds the database lock and runs
  // `work(transaction)` inside one transaction (a write transaction when
  // `write`); a transaction that cannot begin gives `fallback` without
  // running the work. The work commits itself when it writes.
  // OnKindTable first resolves the kind's table name, `work(table,
  // transaction)`, and gives `fallback` for a text that names no table.
  // Both are defined in Database.cpp, their only user.
  template <typename Result, typename Work>
  Result InSequence(bool write, Result fallback, Work&& work);
  template <typename Result, typename Work>
  Result OnKindTable(std::string_view kind, bool write, Result fallback, Work&& work);

  std::mutex mutex_;  // the one database lock
  sqlite3* db_;
  bool favouriteDates_;  // the file holds the table of the favourites' dates
};

}  // namespace stellix

#include "storage/FavouriteDates.h"

#include <ctime>

#include "domain/LotteryKind.h"
#include "storage/SqliteStatement.h"

namespace stellix {

namespace {

// The kind table's name and the row id together name one favourite; ids of
// the kind tables are AUTOINCREMENT and never reused, so a deleted
// favourite's date can never be taken for another's.
constexpr std::string_view kCreateSql =
    "CREATE TABLE IF NOT EXISTS \"收藏日期\" ("
    "\"种类\" TEXT NOT NULL CHECK (length(\"种类\") <= 50),"
    " \"行号\" INTEGER NOT NULL,"
    " \"收藏日\" TEXT NOT NULL CHECK (length(\"收藏日\") <= 10),"
    " \"最新期\" TEXT NOT NULL DEFAULT '' CHECK (length(\"最新期\") <= 50),"
    " PRIMARY KEY (\"种类\", \"行号\"))";

}  // namespace

bool HasFavouriteDates(sqlite3* db) {
  // Like the kind tables, only a plain table is read: a view under the name
  // would run whatever query it holds.
  SqliteStatement kind(db, "SELECT type, sql FROM sqlite_master WHERE name = ?1");
  kind.Bind(1, kFavouriteDatesTable);
  if (!kind.Step() || kind.Text(0) != "table" || kind.Text(1).starts_with("CREATE VIRTUAL")) return false;
  SqliteStatement info(db,
                       "SELECT count(*) FROM pragma_table_info(?1) WHERE name IN ('种类', '行号', '收藏日', '最新期')");
  info.Bind(1, kFavouriteDatesTable);
  return info.Step() && info.Integer(0) == 4;
}

bool EnsureFavouriteDates(sqlite3* db, std::string_view today, std::string& error) {
  SqliteTransaction transaction(db, SqliteTransaction::Mode::Write);
  SqliteStatement create(db, kCreateSql);
  if (!transaction.ok() || !create.Run()) {
    error = sqlite3_errmsg(db);
    return false;
  }
  if (!HasFavouriteDates(db)) {
    error = "table 收藏日期 is not a plain table of its columns";
    return false;
  }
  for (LotteryKind kind : kLotteryKinds) {
    const std::string table(LotteryKindText(kind));
    SqliteStatement stamp(
        db, "INSERT OR IGNORE INTO \"收藏日期\" (\"种类\", \"行号\", \"收藏日\") SELECT ?1, id, ?2 FROM \"" + table +
                "\" WHERE \"公式类\" <> '方案' AND \"公式类\" <> '改号'");
    if (!stamp.Bind(1, table).Bind(2, today).Run()) {
      error = sqlite3_errmsg(db);
      return false;
    }
  }
  if (!transaction.Commit()) {
    error = sqlite3_errmsg(db);
    return false;
  }
  return true;
}

std::string TodayDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace stellix

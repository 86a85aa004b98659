#include "storage/Database.h"

#include <sqlite3.h>

#include "text/TextCut.h"
#include "storage/DatabaseTemplate.h"
#include "storage/FavouriteDates.h"
#include "domain/LotteryKind.h"
#include "storage/SqliteStatement.h"

namespace stellix {

namespace {

using Mode = SqliteTransaction::Mode;

// How long an operation waits for a lock another program (the command line
// tool, a database browser) holds on the file.
constexpr std::chrono::milliseconds kBusyWait{5000};

// The quoted table name of a kind label text; nothing for any text that is
// not one of the three kinds, so no outside text ever becomes SQL.
std::optional<std::string> KindTable(std::string_view kind) {
  const std::optional<LotteryKind> known = LotteryKindFromText(kind);
  if (!known) return std::nullopt;
  return "\"" + std::string(LotteryKindText(*known)) + "\"";
}

// Favourite rows are every row that is neither the plan list nor a correction.
constexpr std::string_view kIsFavourite = "\"公式类\" <> '方案' AND \"公式类\" <> '改号'";

}  // namespace

Database::OpenResult Database::Open(const std::filesystem::path& file) { return Open(file, TodayDateText()); }

Database::OpenResult Database::Open(const std::filesystem::path& file, std::string_view today) {
  OpenResult result;
  RemoveTemplateLeftovers(file);
  std::error_code status;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, status)) &&
      !CreateDatabaseFromTemplate(file, result.error)) {
    return result;
  }
  sqlite3* db = nullptr;
  // No create flag: the file exists now, and opening must not make one.
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    result.error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return result;
  }
  // Another program on the same file (the desktop program and the command
  // line tool) holds its lock only for one short sequence: wait for it.
  sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
  // SQLite opens a file it may not write read-only without a word; every
  // store would then fail, so such a file is refused at the start, before
  // the user changes anything that could not be kept.
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.error = "the file is read-only";
  } else if (HasTemplateTables(db, result.error) && CheckIntegrity(db, result.error) &&
             EnsureSettingsRow(db, result.error) && EnsureFavouriteDates(db, today, result.error)) {
    result.database.reset(new Database(db, true));
    return result;
  }
  sqlite3_close(db);
  return result;
}

Database::~Database() { sqlite3_close_v2(db_); }

template <typename Result, typename Work>
Result Database::InSequence(bool write, Result fallback, Work&& work) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(db_, write ? Mode::Write : Mode::Read);
  if (!transaction.ok()) return fallback;
  return work(transaction);
}

template <typename Result, typename Work>
Result Database::OnKindTable(std::string_view kind, bool write, Result fallback, Work&& work) {
  const std::optional<std::string> table = KindTable(kind);
  if (!table) return fallback;
  return InSequence(write, std::move(fallback),
                    [&](SqliteTransaction& transaction) { return work(*table, transaction); });
}

Database::OpenResult Database::OpenReadOnly(const std::filesystem::path& file) {
  OpenResult result;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    result.error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
  if (HasTemplateTables(db, result.error) && CheckIntegrity(db, result.error)) {
    // A file an earlier version made has no dates yet; its favourites are
    // then listed without them.
    result.database.reset(new Database(db, HasFavouriteDates(db)));
    return result;
  }
  sqlite3_close(db);
  return result;
}

SettingsRow Database::ReadSettingsRow() {
  return InSequence(false, SettingsRow{}, [this](SqliteTransaction&) {
    SettingsRow row;
    SqliteStatement select(db_, "SELECT \"配1\", \"配2\" FROM \"配置\" WHERE id = 1");
    if (select.Step()) {
      row.lotteryKind = select.Text(0);
      row.packed = select.Text(1);
    }
    return row;
  });
}

bool Database::WriteSettingsRow(const SettingsRow& row) {
  return InSequence(true, false, [&](SqliteTransaction& transaction) {
    SqliteStatement update(db_, "UPDATE \"配置\" SET \"配1\" = ?1, \"配2\" = ?2 WHERE id = 1");
    update.Bind(1, row.lotteryKind).Bind(2, row.packed);
    return update.Run() && sqlite3_changes(db_) == 1 && transaction.Commit();
  });
}

std::string Database::WriteSettingsRowWithin(const SettingsRow& row, std::chrono::milliseconds busyWait) {
  std::lock_guard lock(mutex_);
  // The short wait holds for this write only; every other operation keeps
  // the connection's own.
  struct BusyWait {
    sqlite3* db;
    BusyWait(sqlite3* connection, std::chrono::milliseconds wait) : db(connection) {
      sqlite3_busy_timeout(db, static_cast<int>(wait.count()));
    }
    ~BusyWait() { sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count())); }
  } shortWait(db_, busyWait);
  // Why the write failed, in the words the status bar shows; read before
  // another call on the connection clears it.
  auto failure = [this] {
    const int code = sqlite3_errcode(db_) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return std::string("数据库正被其他程序锁定");
    return std::string("数据库写入失败：") + sqlite3_errmsg(db_);
  };
  SqliteTransaction transaction(db_, Mode::Write);
  if (!transaction.ok()) return failure();
  SqliteStatement update(db_, "UPDATE \"配置\" SET \"配1\" = ?1, \"配2\" = ?2 WHERE id = 1");
  if (!update.Bind(1, row.lotteryKind).Bind(2, row.packed).Run()) return failure();
  if (sqlite3_changes(db_) != 1) return "数据库里没有设置行";
  if (!transaction.Commit()) return failure();
  return {};
}

std::vector<std::string> Database::LoadPlanList(std::string_view kind) {
  return OnKindTable(kind, false, std::vector<std::string>{}, [this](const std::string& table, SqliteTransaction&) {
    SqliteStatement select(db_, "SELECT \"公式\" FROM " + table + " WHERE \"公式类\" = '方案' ORDER BY id LIMIT 1");
    std::vector<std::string> plans;
    if (!select.Step()) return plans;
    // Only the first kPlanListReadLimit pieces are kept: a row of millions
    // of "#" (a damaged or hostile file) would otherwise cost a string of
    // its own per empty piece, some thirty times the row's size.
    ForEachPiece(select.Text(0), "#", [&plans](std::string_view piece) {
      plans.emplace_back(piece);
      return plans.size() < kPlanListReadLimit;
    });
    return plans;
  });
}

bool Database::StorePlanList(std::string_view kind, const std::vector<std::string>& plans) {
  std::string packed;
  for (const std::string& plan : plans) packed += plan + "#";
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement update(db_, "UPDATE " + table + " SET \"公式\" = ?1 WHERE id = (SELECT id FROM " + table +
                                    " WHERE \"公式类\" = '方案' ORDER BY id LIMIT 1)");
    if (!update.Bind(1, packed).Run()) return false;
    if (sqlite3_changes(db_) == 0) {
      // A table without its plan list row (edited by hand): make the row
      // rather than lose the plans.
      SqliteStatement insert(db_, "INSERT INTO " + table + " (\"公式类\", \"公式\") VALUES ('方案', ?1)");
      if (!insert.Bind(1, packed).Run()) return false;
    }
    return transaction.Commit();
  });
}

Database::CorrectionsRead Database::ReadCorrections(std::string_view kind) {
  if (!KindTable(kind)) return {};
  // The transaction's own failure (a lock held past the busy wait) is
  // reported with the database's words, like a failed read.
  CorrectionsRead failed;
  failed.error = "cannot begin reading the corrections";
  CorrectionsRead read = OnKindTable(kind, false, failed, [this](const std::string& table, SqliteTransaction&) {
    CorrectionsRead read;
    SqliteStatement select(db_, "SELECT \"参考数\", \"备用\" FROM " + table + " WHERE \"公式类\" = '改号' ORDER BY id");
    while (select.Step()) read.corrections.push_back({select.Text(0), select.Text(1)});
    if (!select.ok()) {
      read.corrections.clear();
      read.error = sqlite3_errmsg(db_);
    }
    return read;
  });
  if (!read.ok() && read.error == failed.error) read.error += std::string(": ") + sqlite3_errmsg(db_);
  return read;
}

std::vector<DrawCorrection> Database::ListCorrections(std::string_view kind) {
  return ReadCorrections(kind).corrections;
}

bool Database::SaveCorrection(std::string_view kind, const DrawCorrection& correction) {
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement find(db_, "SELECT id FROM " + table +
                                  " WHERE \"公式类\" = '改号' AND \"参考数\" = ?1 ORDER BY id LIMIT 1");
    find.Bind(1, correction.period);
    if (find.Step()) {
      SqliteStatement update(db_, "UPDATE " + table + " SET \"参考数\" = ?1, \"备用\" = ?2 WHERE id = ?3");
      if (!update.Bind(1, correction.period).Bind(2, correction.numbers).Bind(3, find.Integer(0)).Run()) {
        return false;
      }
    } else {
      if (!find.ok()) return false;
      SqliteStatement insert(db_,
                             "INSERT INTO " + table + " (\"公式类\", \"参考数\", \"备用\") VALUES ('改号', ?1, ?2)");
      if (!insert.Bind(1, correction.period).Bind(2, correction.numbers).Run()) return false;
    }
    return transaction.Commit();
  });
}

bool Database::DeleteCorrection(std::string_view kind, std::string_view period) {
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement remove(db_, "DELETE FROM " + table + " WHERE id = (SELECT id FROM " + table +
                                    " WHERE \"公式类\" = '改号' AND \"参考数\" = ?1 ORDER BY id LIMIT 1)");
    return remove.Bind(1, period).Run() && sqlite3_changes(db_) == 1 && transaction.Commit();
  });
}

bool Database::AddFavourite(std::string_view kind, const FavouriteFormula& favourite) {
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement insert(db_, "INSERT INTO " + table + " (\"公式类\", \"公式\", \"参考数\") VALUES (?1, ?2, ?3)");
    insert.Bind(1, favourite.category).Bind(2, favourite.formula).Bind(3, favourite.count);
    if (!insert.Run()) return false;
    if (favouriteDates_) {
      SqliteStatement date(db_,
                           "INSERT OR REPLACE INTO \"收藏日期\" (\"种类\", \"行号\", \"收藏日\", \"最新期\") "
                           "VALUES (?1, ?2, ?3, ?4)");
      date.Bind(1, std::string_view(table).substr(1, table.size() - 2))
          .Bind(2, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_)))
          .Bind(3, favourite.savedOn)
          .Bind(4, favourite.savedPeriod);
      if (!date.Run()) return false;
    }
    return transaction.Commit();
  });
}

std::vector<FavouriteFormula> Database::ListFavourites(std::string_view kind,
                                                       std::optional<std::string_view> category) {
  using Favourites = std::vector<FavouriteFormula>;
  return OnKindTable(kind, false, Favourites{}, [&](const std::string& table, SqliteTransaction&) {
    // The dates are joined by the table's name and the row id; a file
    // without their table lists the favourites without dates.
    const std::string dates = favouriteDates_ ? "d.\"收藏日\", d.\"最新期\"" : std::string("'', ''");
    std::string sql = "SELECT f.\"公式类\", f.\"公式\", f.\"参考数\", " + dates + " FROM " + table + " AS f";
    if (favouriteDates_) sql += " LEFT JOIN \"收藏日期\" AS d ON d.\"种类\" = ?2 AND d.\"行号\" = f.id";
    sql += " WHERE " + std::string(kIsFavourite);
    if (category) sql += " AND f.\"公式类\" = ?1";
    sql += " ORDER BY f.id";
    SqliteStatement select(db_, sql);
    if (category) select.Bind(1, *category);
    if (favouriteDates_) select.Bind(2, std::string_view(table).substr(1, table.size() - 2));
    Favourites favourites;
    while (select.Step()) {
      FavouriteFormula favourite{select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4)};
      if (ListedAsFavourite(favourite.formula)) favourites.push_back(std::move(favourite));
    }
    if (!select.ok()) return Favourites{};
    return favourites;
  });
}

bool Database::DeleteFavourite(std::string_view kind, std::string_view formula) {
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement find(db_, "SELECT id FROM " + table + " WHERE \"公式\" = ?1 AND " + std::string(kIsFavourite) +
                                  " ORDER BY id LIMIT 1");
    if (!find.Bind(1, formula).Step()) return false;
    const std::int64_t id = find.Integer(0);
    SqliteStatement remove(db_, "DELETE FROM " + table + " WHERE id = ?1");
    if (!remove.Bind(1, id).Run() || sqlite3_changes(db_) != 1) return false;
    if (favouriteDates_) {
      SqliteStatement date(db_, "DELETE FROM \"收藏日期\" WHERE \"种类\" = ?1 AND \"行号\" = ?2");
      if (!date.Bind(1, std::string_view(table).substr(1, table.size() - 2)).Bind(2, id).Run()) return false;
    }
    return transaction.Commit();
  });
}

bool Database::FillFavouritePeriods(std::string_view kind, std::string_view newestPeriod) {
  if (!favouriteDates_) return false;
  return OnKindTable(kind, true, false, [&](const std::string& table, SqliteTransaction& transaction) {
    SqliteStatement fill(db_, "UPDATE \"收藏日期\" SET \"最新期\" = ?2 WHERE \"种类\" = ?1 AND \"最新期\" = ''");
    return fill.Bind(1, std::string_view(table).substr(1, table.size() - 2)).Bind(2, newestPeriod).Run() &&
           transaction.Commit();
  });
}

}  // namespace stellix

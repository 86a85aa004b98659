#include "storage/DatabaseTemplate.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "domain/LotteryKind.h"
#include "storage/SqliteStatement.h"

namespace stellix {

namespace {

constexpr std::array<std::string_view, 5> kKindColumns = {"id", "公式类", "公式", "参考数", "备用"};
constexpr std::array<std::string_view, 6> kSettingsColumns = {"id", "配1", "配2", "配3", "备用1", "备用2"};

// Text columns carry the sizes of the original Text 50 / Text 255 fields;
// SQLite's length() counts characters of a text, so a 51-character value is
// refused whatever its byte length. Memo columns are unbounded.
std::string KindTableSql(std::string_view table) {
  return "CREATE TABLE \"" + std::string(table) +
         "\" (id INTEGER PRIMARY KEY AUTOINCREMENT,"
         " \"公式类\" TEXT CHECK (length(\"公式类\") <= 50),"
         " \"公式\" TEXT,"
         " \"参考数\" TEXT CHECK (length(\"参考数\") <= 50),"
         " \"备用\" TEXT CHECK (length(\"备用\") <= 255));"
         "INSERT INTO \"" +
         std::string(table) + "\" (id, \"公式类\") VALUES (1, '方案');";
}

constexpr std::string_view kSettingsTableSql =
    "CREATE TABLE \"配置\" (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " \"配1\" TEXT CHECK (length(\"配1\") <= 50),"
    " \"配2\" TEXT,"
    " \"配3\" TEXT CHECK (length(\"配3\") <= 50),"
    " \"备用1\" TEXT CHECK (length(\"备用1\") <= 255),"
    " \"备用2\" TEXT CHECK (length(\"备用2\") <= 255));"
    "INSERT INTO \"配置\" (id, \"配1\") VALUES (1, '香港六合彩');";

std::string TemplateSql() {
  std::string sql = "PRAGMA page_size = 4096; BEGIN;";
  for (LotteryKind kind : kLotteryKinds) sql += KindTableSql(LotteryKindText(kind));
  sql += kSettingsTableSql;
  sql += "COMMIT;";
  return sql;
}

bool BuildTemplate(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    char* message = nullptr;
    rc = sqlite3_exec(db, TemplateSql().c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
  } else {
    error = sqlite3_errstr(rc);
  }
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    error = "closing the new database failed";
    return false;
  }
  return rc == SQLITE_OK;
}

// Moves `from` to `to` unless `to` exists. Uses a no-replace rename, and a
// hard link where the file system does not offer one.
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int failure = errno;
  if (failure == EINVAL || failure == ENOSYS) {
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return true;
    }
    failure = errno;
  }
  unlink(from.c_str());
  if (failure == EEXIST) return true;  // created meanwhile by someone else: keep theirs
  error = std::string("cannot create ") + to.string() + ": " + std::strerror(failure);
  return false;
}

}  // namespace

bool CreateDatabaseFromTemplate(const std::filesystem::path& file, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = file;
  temporary += ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  const int fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::string("cannot create ") + file.string() + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  if (!BuildTemplate(temporary, error)) {
    unlink(temporary.c_str());
    return false;
  }
  return MoveIntoPlace(temporary, file, error);
}

bool HasTemplateTables(sqlite3* db, std::string& error) {
  auto hasColumns = [&](std::string_view table, auto columns) {
    // A view or a virtual table under one of the names would run arbitrary
    // queries (a recursive view never ends); only a plain table is ours.
    SqliteStatement kind(db, "SELECT type, sql FROM sqlite_master WHERE name = ?1");
    kind.Bind(1, table);
    if (!kind.Step()) {
      error = kind.ok() ? "table " + std::string(table) + " is missing or lacks columns" : sqlite3_errmsg(db);
      return false;
    }
    if (kind.Text(0) != "table" || kind.Text(1).starts_with("CREATE VIRTUAL")) {
      error = std::string(table) + " is a " + kind.Text(0) + ", not a plain table";
      return false;
    }
    SqliteStatement info(db, "SELECT name FROM pragma_table_info(?1)");
    info.Bind(1, table);
    std::size_t found = 0;
    while (info.Step()) {
      const std::string name = info.Text(0);
      for (std::string_view column : columns) found += column == name ? 1 : 0;
    }
    if (!info.ok()) {
      error = sqlite3_errmsg(db);
      return false;
    }
    if (found != columns.size()) {
      error = "table " + std::string(table) + " is missing or lacks columns";
      return false;
    }
    return true;
  };
  // Reading the schema is what fails for a file that is not a database.
  SqliteStatement probe(db, "SELECT count(*) FROM sqlite_master");
  if (!probe.ok() || !probe.Step()) {
    error = sqlite3_errmsg(db);
    return false;
  }
  for (LotteryKind kind : kLotteryKinds) {
    if (!hasColumns(LotteryKindText(kind), kKindColumns)) return false;
  }
  return hasColumns("配置", kSettingsColumns);
}

}  // namespace stellix

#include "storage/DatabaseTemplate.h"

#include <fcntl.h>
#include <signal.h>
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

// A column the program reads, with the type the template declares: a
// table whose columns carry other types is not one of ours (a TEXT id makes
// every plan store add a row, a REAL 参考数 reads "20" back as "20.0").
struct Column {
  std::string_view name;
  std::string_view type;
};
constexpr std::array<Column, 5> kKindColumns = {
    {{"id", "INTEGER"}, {"公式类", "TEXT"}, {"公式", "TEXT"}, {"参考数", "TEXT"}, {"备用", "TEXT"}}};
constexpr std::array<Column, 6> kSettingsColumns = {
    {{"id", "INTEGER"}, {"配1", "TEXT"}, {"配2", "TEXT"}, {"配3", "TEXT"}, {"备用1", "TEXT"}, {"备用2", "TEXT"}}};

// Prefix of the leftover a killed creation leaves: file + ".new-" + pid +
// "-" + counter.
constexpr std::string_view kTemporaryInfix = ".new-";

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
    " \"备用2\" TEXT CHECK (length(\"备用2\") <= 255));";

// The settings row a new file ships with, and the one a file that lost it
// gets back: the default kind, nothing else saved yet.
constexpr std::string_view kSettingsRowSql = "INSERT INTO \"配置\" (id, \"配1\") VALUES (1, '香港六合彩');";

std::string TemplateSql() {
  std::string sql = "PRAGMA page_size = 4096; BEGIN;";
  for (LotteryKind kind : kLotteryKinds) sql += KindTableSql(LotteryKindText(kind));
  sql += kSettingsTableSql;
  sql += kSettingsRowSql;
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

// True for "<file name>.new-<pid>-<counter>" whose process is gone: a
// creation that was killed before it could remove its temporary file. A
// running process's temporary file (another program creating the same file
// right now) is left alone.
bool IsLeftoverOfDeadCreation(std::string_view name, std::string_view fileName) {
  if (!name.starts_with(fileName)) return false;
  name.remove_prefix(fileName.size());
  if (!name.starts_with(kTemporaryInfix)) return false;
  name.remove_prefix(kTemporaryInfix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == name.size()) return false;
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1))) return false;
  const pid_t pid = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
  return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void RemoveTemplateLeftovers(const std::filesystem::path& file) {
  std::error_code status;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string fileName = file.filename().string();
  std::filesystem::directory_iterator entries(folder, status);
  for (; !status && entries != std::filesystem::directory_iterator(); entries.increment(status)) {
    const std::string name = entries->path().filename().string();
    // Only a plain file of our own making; a link or a folder under such a
    // name is not ours to remove.
    if (IsLeftoverOfDeadCreation(name, fileName) && entries->is_regular_file(status) && !entries->is_symlink(status)) {
      std::filesystem::remove(entries->path(), status);
    }
  }
}

bool CheckIntegrity(sqlite3* db, std::string& error) {
  // quick_check reads every page of the file once; the row-by-row index
  // comparison of integrity_check adds nothing for these index-free tables.
  SqliteStatement check(db, "PRAGMA quick_check(1)");
  if (!check.Step()) {
    error = std::string("cannot check the file: ") + (check.ok() ? "no answer" : sqlite3_errmsg(db));
    return false;
  }
  if (check.Text(0) != "ok") {
    error = "damaged file: " + check.Text(0);
    return false;
  }
  return true;
}

bool EnsureSettingsRow(sqlite3* db, std::string& error) {
  SqliteStatement find(db, "SELECT count(*) FROM \"配置\" WHERE id = 1");
  if (!find.Step()) {
    error = sqlite3_errmsg(db);
    return false;
  }
  // An existing row is left as it is: opening never writes a sound file.
  if (find.Integer(0) == 1) return true;
  char* message = nullptr;
  const int rc = sqlite3_exec(db, std::string(kSettingsRowSql).c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK)
    error = "cannot restore the settings row: " + std::string(message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

bool CreateDatabaseFromTemplate(const std::filesystem::path& file, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = file;
  temporary += std::string(kTemporaryInfix) + std::to_string(getpid()) + "-" + std::to_string(counter++);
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
    SqliteStatement info(db, "SELECT name, upper(type), pk FROM pragma_table_info(?1)");
    info.Bind(1, table);
    std::size_t found = 0;
    while (info.Step()) {
      const std::string name = info.Text(0);
      for (const Column& column : columns) {
        if (column.name != name) continue;
        // id must be the row's own key, as the template declares it.
        const bool key = column.name != "id" || info.Integer(2) == 1;
        if (info.Text(1) != column.type || !key) {
          error = "column " + name + " of table " + std::string(table) + " is declared " + info.Text(1) +
                  (key ? "" : " without the primary key") + ", not " + std::string(column.type);
          return false;
        }
        ++found;
      }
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

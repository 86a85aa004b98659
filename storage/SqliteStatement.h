#pragma once
// Thin RAII wrappers over one prepared SQLite statement and one transaction.
// Values only ever reach SQL through Bind, never through the SQL text.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace stellix {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // False when the SQL did not compile or a bind or step failed.
  bool ok() const { return ok_; }

  // Binds a text (copied) or an integer to the 1-based parameter `index`.
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& Bind(int index, std::int64_t value);

  // Advances to the next result row: true when a row is there. At the end,
  // or on an error (then ok() turns false), false.
  bool Step();
  // Runs a statement that returns no rows; true when it completed.
  bool Run();

  // Column values of the current row; NULL reads as empty text.
  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool ok_ = false;
};

// BEGIN on construction; rolls back on destruction unless committed.
// Writers begin IMMEDIATE so a sequence never has to upgrade its lock.
class SqliteTransaction {
 public:
  enum class Mode { Read, Write };
  SqliteTransaction(sqlite3* db, Mode mode);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  bool ok() const { return open_; }
  bool Commit();

 private:
  sqlite3* db_;
  bool open_ = false;
};

}  // namespace stellix

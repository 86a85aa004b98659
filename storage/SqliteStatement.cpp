/*
 * Wraps a prepared statement and a transaction so that errors gather in one flag. Once the
 * constructor, a Bind or a Step fails, ok_ stays false and every later Bind or Step does nothing,
 * so binds can be chained and checked once at Run.
 */
#include "storage/SqliteStatement.h"

namespace stellix {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  // The null check covers SQL that holds only whitespace or a comment, which compiles with
  // SQLITE_OK but yields no statement.
  ok_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) == SQLITE_OK &&
        statement_ != nullptr;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  if (ok_) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement runs.
    ok_ = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
  }
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  if (ok_) ok_ = sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
  return *this;
}

bool SqliteStatement::Step() {
  if (!ok_) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  // SQLITE_DONE keeps ok_ true, so reaching the end of the rows does not count as an error.
  if (rc != SQLITE_DONE) ok_ = false;
  return false;
}

bool SqliteStatement::Run() {
  while (Step()) {
  }
  return ok_;
}

std::string SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

SqliteTransaction::SqliteTransaction(sqlite3* db, Mode mode) : db_(db) {
  const char* begin = mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN";
  open_ = sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteTransaction::~SqliteTransaction() {
  // Nothing is rolled back after a successful Commit or a failed BEGIN, since both leave open_
  // false.
  if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteTransaction::Commit() {
  if (!open_) return false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  open_ = false;
  return true;
}

}  // namespace stellix

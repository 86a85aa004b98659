// What the start-up check of 6h.ini costs: opening a file (the schema, the
// column types, PRAGMA quick_check, the settings row) with <rows> favourite
// rows in each kind table, and the two page checks SQLite offers on the
// same file, to show which one a start can afford. A player's file holds a
// few hundred rows; 100 000 per table is far beyond what the windows make.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "domain/LotteryKind.h"
#include "storage/Database.h"
#include "support/TempFolder.h"

namespace {

using namespace stellix;

// A file made by the program with `rows` favourites in each kind table.
std::filesystem::path FileWithRows(const test::TempFolder& folder, std::int64_t rows) {
  const std::filesystem::path file = folder.path() / "6h.ini";
  Database::OpenResult opened = Database::Open(file);
  opened.database.reset();
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (LotteryKind kind : kLotteryKinds) {
    const std::string sql = "INSERT INTO \"" + std::string(LotteryKindText(kind)) +
                            "\" (\"公式类\", \"公式\", \"参考数\") VALUES ('搜索特码', ?1, '10')";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    for (std::int64_t i = 0; i < rows; ++i) {
      const std::string formula = "A+B*" + std::to_string(i) + "-C";
      sqlite3_bind_text(insert, 1, formula.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

void DatabaseOpen(benchmark::State& state) {
  test::TempFolder folder;
  const std::filesystem::path file = FileWithRows(folder, state.range(0));
  for (auto _ : state) {
    Database::OpenResult opened = Database::Open(file);
    if (!opened) return state.SkipWithError(opened.error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(DatabaseOpen)->Arg(300)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// range(1): 0 quick_check, 1 integrity_check.
void PageCheck(benchmark::State& state) {
  test::TempFolder folder;
  const std::filesystem::path file = FileWithRows(folder, state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const char* sql = state.range(1) == 0 ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)";
  for (auto _ : state) {
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &check, nullptr);
    if (sqlite3_step(check) != SQLITE_ROW) state.SkipWithError("the check gave no answer");
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
}
BENCHMARK(PageCheck)->ArgsProduct({{300, 10'000, 100'000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

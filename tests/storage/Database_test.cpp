/*
 * Tests for the Database layer over a single SQLite file with one table per lottery kind, a 配置
 * settings table and a 收藏日期 dates table. Most tests open the file through Database and then check
 * it with independent raw sqlite3 connections, either reading it through Query or changing it
 * behind Database's back. DatabaseTest creates a fresh file in SetUp, so every one of its tests
 * starts from the shipped rows. DatabaseOpenFailureTest only provides a temporary folder, so each
 * of its tests builds or damages its own file before calling Open. Several tests fork, either to
 * get a process id that has ended or to open the file as a non-root user.
 */
#include "storage/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "domain/LotteryKind.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

// Kind texts passed to Database; the same texts name the kind tables the raw queries read.
constexpr std::string_view kHongKong = "香港六合彩";
constexpr std::string_view kMacau = "澳门六合彩";

// Returns the whole file as raw bytes, so tests can prove that a refused or read-only open left
// the file byte-for-byte unchanged.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs a query on the file with a connection of its own and returns every
// row as its values joined by "/" (NULL as "<null>").
std::vector<std::string> Query(const std::filesystem::path& file, const std::string& sql) {
  // EXPECT rather than ASSERT lets a failed open or prepare fall through with a null statement, so
  // the loop is skipped and the caller gets an empty vector instead of an aborted test.
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  // Opening read-only keeps this checking connection from ever writing to the file under test.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  // The null check covers a failed prepare, which leaves the statement null; sqlite3_finalize
  // below accepts a null statement as a no-op.
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      if (i > 0) row += "/";
      // A NULL column comes back as a null pointer, which is written as the literal "<null>" so it
      // can be told apart from an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      row += text != nullptr ? text : "<null>";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Gives every test a freshly created file and the Database that owns it; file_ stays valid after
// db_ is reset, so tests can reopen it.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = folder_.path() / "6h.ini";
    Database::OpenResult opened = Database::Open(file_);
    // ASSERT inside SetUp stops the test body from running with a null db_ if the open fails.
    ASSERT_TRUE(opened) << opened.error;
    db_ = std::move(opened.database);
  }

  test::TempFolder folder_;
  std::filesystem::path file_;
  std::unique_ptr<Database> db_;
};

// The table list is in rowid order, so it also checks the order in which Open creates the tables:
// the three kind tables, then 配置, then 收藏日期.
TEST_F(DatabaseTest, NewFileHasTheFourTablesTheirColumnsAndShippedRowsAndTheFavouritesDates) {
  EXPECT_EQ(Query(file_,
                  "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                  "ORDER BY rowid"),
            (std::vector<std::string>{"香港六合彩", "澳门六合彩", "澳门新六合彩", "配置", "收藏日期"}));
  for (LotteryKind kind : kLotteryKinds) {
    const std::string table(LotteryKindText(kind));
    EXPECT_EQ(Query(file_, "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"),
              (std::vector<std::string>{"id", "公式类", "公式", "参考数", "备用"}));
    // Each kind table ships with one plan row, id 1 with 公式类 方案, which the later tests rely on as
    // the row that holds the plan list.
    EXPECT_EQ(Query(file_, "SELECT * FROM \"" + table + "\""),
              (std::vector<std::string>{"1/方案/<null>/<null>/<null>"}));
  }
  EXPECT_EQ(Query(file_, "SELECT name FROM pragma_table_info('配置') ORDER BY cid"),
            (std::vector<std::string>{"id", "配1", "配2", "配3", "备用1", "备用2"}));
  EXPECT_EQ(Query(file_, "SELECT * FROM 配置"), (std::vector<std::string>{"1/香港六合彩/<null>/<null>/<null>/<null>"}));

  // The shipped settings row has an empty packed field, so Restore has nothing to parse and yields
  // no value.
  const SettingsRow settings = db_->ReadSettingsRow();
  EXPECT_EQ(settings.lotteryKind, "香港六合彩");
  EXPECT_EQ(settings.packed, "");
  EXPECT_FALSE(settings.Restore().has_value());
  EXPECT_TRUE(db_->LoadPlanList(kHongKong).empty());
  EXPECT_TRUE(db_->ListCorrections(kHongKong).empty());
  EXPECT_TRUE(db_->ListFavourites(kHongKong).empty());
}

// Ids are not reused: the plan row holds id 1, A+B gets 2 and is deleted, and C+D gets 3 rather
// than 2 again.
TEST_F(DatabaseTest, IdsKeepCountingAfterADelete) {
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索特码", "A+B", "10"}));
  ASSERT_TRUE(db_->DeleteFavourite(kHongKong, "A+B"));
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索特码", "C+D", "10"}));
  EXPECT_EQ(Query(file_, "SELECT id FROM 香港六合彩 ORDER BY id"), (std::vector<std::string>{"1", "3"}));
}

// Limits are counted in characters, not bytes: a period may hold 50 characters, a numbers field
// 255 characters, and the third favourite field and the settings kind 50 characters each. A
// refused value leaves nothing behind, so of the six correction calls only the three that pass are
// listed, and the settings kind keeps its default.
TEST_F(DatabaseTest, TextSizesCountCharactersAndRefuseLongerValues) {
  const std::string fifty(50, '1');
  std::string fiftyChinese;
  for (int i = 0; i < 50; ++i) fiftyChinese += "期";  // 150 bytes, 50 characters
  EXPECT_TRUE(db_->SaveCorrection(kHongKong, {fifty, "01,02,03,04,05,06,07"}));
  EXPECT_TRUE(db_->SaveCorrection(kHongKong, {fiftyChinese, "01,02,03,04,05,06,07"}));
  // One character over the period limit of 50 is refused.
  EXPECT_FALSE(db_->SaveCorrection(kHongKong, {fifty + "1", "01,02,03,04,05,06,07"}));
  // Fifty-one Chinese characters is 153 bytes, but it is the character count that is refused.
  EXPECT_FALSE(db_->SaveCorrection(kHongKong, {fiftyChinese + "期", "x"}));
  EXPECT_FALSE(db_->SaveCorrection(kHongKong, {"2024001", std::string(256, '1')}));
  EXPECT_TRUE(db_->SaveCorrection(kHongKong, {"2024001", std::string(255, '1')}));
  EXPECT_FALSE(db_->AddFavourite(kHongKong, {"搜索特码", "A", fifty + "1"}));
  EXPECT_FALSE(db_->WriteSettingsRow({fifty + "1", ""}));
  EXPECT_EQ(db_->ListCorrections(kHongKong).size(), 3u);
  EXPECT_EQ(db_->ReadSettingsRow().lotteryKind, "香港六合彩");
}

// Single quotes, double quotes and SQL-like text must round-trip unchanged through every writer
// and reader, and the deletes must still find the rows by that exact text.
TEST_F(DatabaseTest, QuotesInValuesAreStoredAsTyped) {
  const DrawCorrection correction{"2024'00\"1", "01,02,'03\",04,05,06,07"};
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, correction));
  EXPECT_EQ(db_->ListCorrections(kHongKong), std::vector<DrawCorrection>{correction});

  // If the formula were spliced into SQL, the comment marker and the DROP TABLE would alter the
  // statement; here they are only stored text.
  const FavouriteFormula favourite{"搜索'生肖", "A'+\"B\"-- ; DROP TABLE 配置", "6'"};
  ASSERT_TRUE(db_->AddFavourite(kHongKong, favourite));
  EXPECT_EQ(db_->ListFavourites(kHongKong, "搜索'生肖"), std::vector<FavouriteFormula>{favourite});
  EXPECT_TRUE(db_->DeleteFavourite(kHongKong, favourite.formula));
  EXPECT_TRUE(db_->DeleteCorrection(kHongKong, correction.period));

  ASSERT_TRUE(db_->StorePlanList(kHongKong, {"|A'|B\"|C|D|E"}));
  EXPECT_EQ(db_->LoadPlanList(kHongKong), std::vector<std::string>{"|A'|B\"|C|D|E"});
  ASSERT_TRUE(db_->WriteSettingsRow({"澳门'六合彩", "1｜2｜真｜2'0｜7\"0"}));
  EXPECT_EQ(db_->ReadSettingsRow().lotteryKind, "澳门'六合彩");
  // Restore splits the packed field at each ｜, and planPeriods is the fourth piece, so "2'0" comes
  // back with its quote intact.
  EXPECT_EQ(db_->ReadSettingsRow().Restore()->planPeriods, "2'0");
}

// Each kind text, including an empty one, a prefix of a real kind and one carrying SQL, must make
// the writes return false and the reads come back empty. The two queries afterwards show that no
// table was dropped and no row was added.
TEST_F(DatabaseTest, AKindTextThatNamesNoKindBehavesAsAMissingTable) {
  for (std::string_view kind :
       {std::string_view(""), std::string_view("香港"), std::string_view("香港六合彩\" ; DROP TABLE 配置; --")}) {
    EXPECT_FALSE(db_->SaveCorrection(kind, {"2024001", "1,2,3,4,5,6,7"}));
    EXPECT_FALSE(db_->AddFavourite(kind, {"搜索特码", "A", "1"}));
    EXPECT_FALSE(db_->StorePlanList(kind, {"|A|B|C|D|E"}));
    EXPECT_FALSE(db_->DeleteCorrection(kind, "2024001"));
    EXPECT_FALSE(db_->DeleteFavourite(kind, "A"));
    EXPECT_TRUE(db_->ListCorrections(kind).empty());
    EXPECT_TRUE(db_->ListFavourites(kind).empty());
    EXPECT_TRUE(db_->LoadPlanList(kind).empty());
  }
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM sqlite_master WHERE name = '配置'"), std::vector<std::string>{"1"});
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM 香港六合彩"), std::vector<std::string>{"1"});
}

TEST_F(DatabaseTest, SettingsRowRoundTripsAndAMissingRowFailsToWrite) {
  // Make packs the five settings into one field joined by ｜, writing the boolean false as 假, as
  // the raw query shows with 255｜32768｜假｜30｜75.
  const SettingsRow row = SettingsRow::Make("澳门新六合彩", {255, 32768, false, "30", "75"});
  ASSERT_TRUE(db_->WriteSettingsRow(row));
  EXPECT_EQ(Query(file_, "SELECT 配1, 配2 FROM 配置"), std::vector<std::string>{"澳门新六合彩/255｜32768｜假｜30｜75"});
  const SettingsRow read = db_->ReadSettingsRow();
  EXPECT_EQ(read.lotteryKind, row.lotteryKind);
  EXPECT_EQ(read.packed, row.packed);

  // The settings row is deleted through a raw connection, so Database does not know the row is
  // gone.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM 配置", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  // With no row to update the write reports failure rather than inserting one, and the read then
  // gives an empty kind.
  EXPECT_FALSE(db_->WriteSettingsRow(row));
  EXPECT_EQ(db_->ReadSettingsRow().lotteryKind, "");
}

// WriteSettingsRowWithin returns a message, empty on success. Three outcomes are checked in turn:
// another connection's exclusive lock held past the 50 ms wait, a free file, and a missing
// settings row.
TEST_F(DatabaseTest, ASettingsWriteThatMeetsAnotherProgramsLockSaysSo) {
  const SettingsRow row = SettingsRow::Make("澳门六合彩", {1, 2, true, "20", "70"});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(db_->WriteSettingsRowWithin(row, std::chrono::milliseconds(50)), "数据库正被其他程序锁定");
  // Rolling back releases the exclusive lock so the next write can go through.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(db_->WriteSettingsRowWithin(row, std::chrono::milliseconds(50)), "");
  EXPECT_EQ(db_->ReadSettingsRow().lotteryKind, "澳门六合彩");
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DELETE FROM 配置", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(db_->WriteSettingsRowWithin(row, std::chrono::milliseconds(50)), "数据库里没有设置行");
}

// Each case writes 公式 of the Macau plan row through a raw statement and then reads the list back.
// A trailing # ends the last piece rather than starting an empty one ("P1##P3#" gives P1, an empty
// piece, P3). Text after the last # still counts as a piece ("P1#P2"). A lone "#" gives one empty
// plan.
TEST_F(DatabaseTest, PlanListSplitsAtHashKeepingEmptyPiecesButTheLast) {
  struct Case {
    const char* stored;
    std::vector<std::string> plans;
  };
  const Case cases[] = {
      {"", {}},
      {"|A|B|C|D|E#|F|G|A|B|C#", {"|A|B|C|D|E", "|F|G|A|B|C"}},
      {"P1##P3#", {"P1", "", "P3"}},
      {"P1#P2", {"P1", "P2"}},
      {"#", {""}},
  };
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  for (const Case& c : cases) {
    sqlite3_stmt* update = nullptr;
    // The value is bound as a parameter so that each stored text is exact, with no quoting of its
    // own.
    sqlite3_prepare_v2(raw, "UPDATE 澳门六合彩 SET 公式 = ?1 WHERE id = 1", -1, &update, nullptr);
    sqlite3_bind_text(update, 1, c.stored, -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    EXPECT_EQ(db_->LoadPlanList(kMacau), c.plans) << c.stored;
  }
  sqlite3_close(raw);
}

// A plan field of one plan followed by twenty million # would split into millions of empty pieces.
// LoadPlanList stops at kPlanListReadLimit entries: the first is the plan and the rest are empty.
TEST_F(DatabaseTest, APlanRowOfMillionsOfHashesReadsAsAtMostTheReadLimit) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(raw, "UPDATE 澳门六合彩 SET 公式 = ?1 WHERE id = 1", -1, &update, nullptr);
  const std::string row = "|A|B|C|D|E#" + std::string(20'000'000, '#');
  // The explicit length of over 20 MB is cast to int, which is the length type sqlite3_bind_text
  // takes.
  sqlite3_bind_text(update, 1, row.c_str(), static_cast<int>(row.size()), SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
  sqlite3_finalize(update);
  sqlite3_close(raw);
  const std::vector<std::string> plans = db_->LoadPlanList(kMacau);
  ASSERT_EQ(plans.size(), Database::kPlanListReadLimit);
  EXPECT_EQ(plans[0], "|A|B|C|D|E");
  EXPECT_EQ(plans[1], "");
}

// Each plan is written followed by #, so two plans give "|A|B|C|D|E#|F|G|A|B|C#". An empty list
// stores an empty string, not NULL, and only the named kind's row changes: the Hong Kong plan row
// keeps its shipped NULL.
TEST_F(DatabaseTest, StoringPlansWritesEachFollowedByHashIntoThePlanRow) {
  ASSERT_TRUE(db_->StorePlanList(kMacau, {"|A|B|C|D|E", "|F|G|A|B|C"}));
  EXPECT_EQ(Query(file_, "SELECT id, 公式类, 公式 FROM 澳门六合彩"),
            std::vector<std::string>{"1/方案/|A|B|C|D|E#|F|G|A|B|C#"});
  EXPECT_EQ(db_->LoadPlanList(kMacau), (std::vector<std::string>{"|A|B|C|D|E", "|F|G|A|B|C"}));
  ASSERT_TRUE(db_->StorePlanList(kMacau, {}));
  EXPECT_EQ(Query(file_, "SELECT 公式 FROM 澳门六合彩"), std::vector<std::string>{""});
  EXPECT_EQ(Query(file_, "SELECT 公式 FROM 香港六合彩"), std::vector<std::string>{"<null>"});
}

// With every row of the kind table deleted there is no plan row to update, so StorePlanList has to
// insert one before the list can be read back.
TEST_F(DatabaseTest, StoringPlansRecreatesAMissingPlanRow) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM 澳门新六合彩", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  ASSERT_TRUE(db_->StorePlanList("澳门新六合彩", {"|A|B|C|D|E"}));
  EXPECT_EQ(db_->LoadPlanList("澳门新六合彩"), std::vector<std::string>{"|A|B|C|D|E"});
}

// Saving a period that already exists replaces its numbers instead of adding a row, so the Hong
// Kong table holds two 改号 rows. Corrections are kept per kind: the Macau save does not show up
// under Hong Kong.
TEST_F(DatabaseTest, CorrectionsAreSavedOncePerPeriodListedInOrderAndDeleted) {
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2024007", "1,2,3,4,5,6,7"}));
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2023150", "03,11,17,24,38,45,09"}));
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2024007", "08,09,10,11,12,13,14"}));
  ASSERT_TRUE(db_->SaveCorrection(kMacau, {"2024007", "49,48,47,46,45,44,43"}));
  EXPECT_EQ(db_->ListCorrections(kHongKong),
            (std::vector<DrawCorrection>{{"2024007", "08,09,10,11,12,13,14"}, {"2023150", "03,11,17,24,38,45,09"}}));
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM 香港六合彩 WHERE 公式类 = '改号'"), std::vector<std::string>{"2"});

  EXPECT_TRUE(db_->DeleteCorrection(kHongKong, "2024007"));
  // Deleting an absent period returns false, which is how a caller can tell nothing was removed.
  EXPECT_FALSE(db_->DeleteCorrection(kHongKong, "2024007"));
  EXPECT_EQ(db_->ListCorrections(kHongKong), (std::vector<DrawCorrection>{{"2023150", "03,11,17,24,38,45,09"}}));
  EXPECT_EQ(db_->ListCorrections(kMacau).size(), 1u);
  // The plan row survives the correction deletes and still reads as an empty list.
  EXPECT_EQ(db_->LoadPlanList(kHongKong), std::vector<std::string>{});
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM 香港六合彩 WHERE 公式类 = '方案'"), std::vector<std::string>{"1"});
}

// The unfiltered list holds only the three favourites. The plan row and the correction are left
// out, and so is the favourite whose formula contains a |, even though it was added successfully.
// A category filter returns only exact matches.
TEST_F(DatabaseTest, FavouritesAreListedByCategoryWithoutPlansCorrectionsOrBars) {
  ASSERT_TRUE(db_->StorePlanList(kHongKong, {"|A|B|C|D|E"}));
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2024001", "1,2,3,4,5,6,7"}));
  const FavouriteFormula head{"搜特码头号", "A+B", "2"};
  const FavouriteFormula zodiac{"搜索生肖", "C*D", "6"};
  const FavouriteFormula colour{"搜特码波色", "E-F", "1"};
  for (const FavouriteFormula& favourite : {head, zodiac, colour, FavouriteFormula{"搜索特码", "A|B", "9"}}) {
    ASSERT_TRUE(db_->AddFavourite(kHongKong, favourite));
  }
  EXPECT_EQ(db_->ListFavourites(kHongKong), (std::vector<FavouriteFormula>{head, zodiac, colour}));
  EXPECT_EQ(db_->ListFavourites(kHongKong, "搜特码头号"), std::vector<FavouriteFormula>{head});
  EXPECT_TRUE(db_->ListFavourites(kHongKong, "搜索波色").empty());
  // 搜索特码 is empty here because its only favourite is the one whose formula holds a |.
  EXPECT_TRUE(db_->ListFavourites(kHongKong, "搜索特码").empty());
  EXPECT_TRUE(db_->ListFavourites(kHongKong, "改号").empty());
  EXPECT_TRUE(db_->ListFavourites(kMacau).empty());
}

// When two favourites share a formula, only one row is removed: the first added (搜索特码) goes and
// the 搜索生肖 one stays. Matching is case-sensitive, so "a+b" removes nothing.
TEST_F(DatabaseTest, DeletingAFavouriteRemovesOnlyTheFirstMatchingFavouriteRow) {
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索特码", "A+B", "10"}));
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索生肖", "A+B", "6"}));
  ASSERT_TRUE(db_->DeleteFavourite(kHongKong, "A+B"));
  EXPECT_EQ(db_->ListFavourites(kHongKong), (std::vector<FavouriteFormula>{{"搜索生肖", "A+B", "6"}}));
  EXPECT_FALSE(db_->DeleteFavourite(kHongKong, "a+b"));

  // The plan row holds an empty 公式 after an empty list is stored; deleting
  // a favourite with an empty formula must not take the plan row with it.
  ASSERT_TRUE(db_->StorePlanList(kHongKong, {}));
  // The empty formula matches the plan row's stored 公式, yet nothing is deleted and false is
  // returned.
  EXPECT_FALSE(db_->DeleteFavourite(kHongKong, ""));
  EXPECT_EQ(Query(file_, "SELECT count(*) FROM 香港六合彩 WHERE 公式类 = '方案'"), std::vector<std::string>{"1"});
}

// Two threads share one Database and write 150 favourites, 150 corrections and 150 plan lists
// each, with reads mixed in. All 300 favourites and 300 distinct periods must be kept. The plan
// list holds exactly one plan, because each store replaces the whole row.
TEST_F(DatabaseTest, StoresFromTwoThreadsAtOnceLoseNothing) {
  constexpr int kEach = 150;
  auto store = [&](int thread) {
    for (int i = 0; i < kEach; ++i) {
      const std::string tag = std::to_string(thread) + "-" + std::to_string(i);
      EXPECT_TRUE(db_->AddFavourite(kHongKong, {"搜索特码", "A+" + tag, "10"}));
      EXPECT_TRUE(db_->SaveCorrection(kHongKong, {tag, "01,02,03,04,05,06,07"}));
      EXPECT_TRUE(db_->StorePlanList(kMacau, {tag}));
      db_->ListCorrections(kHongKong);
    }
  };
  std::thread first(store, 1);
  std::thread second(store, 2);
  first.join();
  second.join();
  EXPECT_EQ(db_->ListFavourites(kHongKong).size(), 2u * kEach);
  EXPECT_EQ(db_->ListCorrections(kHongKong).size(), 2u * kEach);
  EXPECT_EQ(db_->LoadPlanList(kMacau).size(), 1u);
}

// Resetting db_ closes the file first, so the byte snapshot is taken of a closed file, and the
// reopen plus a read must leave every byte in place.
TEST_F(DatabaseTest, AnExistingFileIsOpenedAsItIsAndKeepsItsRows) {
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2024001", "1,2,3,4,5,6,7"}));
  db_.reset();
  const std::string before = ReadFile(file_);
  Database::OpenResult reopened = Database::Open(file_);
  ASSERT_TRUE(reopened) << reopened.error;
  EXPECT_EQ(reopened.database->ListCorrections(kHongKong).size(), 1u);
  reopened.database.reset();
  EXPECT_EQ(ReadFile(file_), before);
}

// The save day and period live in 收藏日期 and come back both from Open and from OpenReadOnly. The
// date passed to Open is not written over favourites that already have their own.
TEST_F(DatabaseTest, AFavouriteKeepsTheDayAndPeriodItWasSavedAfterARestart) {
  FavouriteFormula favourite{"搜索特码", "A+B", "20"};
  favourite.savedOn = "2026-03-01";
  favourite.savedPeriod = "2026023";
  ASSERT_TRUE(db_->AddFavourite(kHongKong, favourite));
  ASSERT_TRUE(db_->AddFavourite(kMacau, FavouriteFormula{"搜索生肖", "C-D", "6", "2026-03-02", "2026061"}));
  db_.reset();
  // Both open modes must read the same stored dates.
  for (bool readOnly : {false, true}) {
    Database::OpenResult reopened = readOnly ? Database::OpenReadOnly(file_) : Database::Open(file_, "2030-01-01");
    ASSERT_TRUE(reopened) << reopened.error;
    const std::vector<FavouriteFormula> listed = reopened.database->ListFavourites(kHongKong);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].savedOn, "2026-03-01");
    EXPECT_EQ(listed[0].savedPeriod, "2026023");
    EXPECT_EQ(reopened.database->ListFavourites(kMacau, "搜索生肖").at(0).savedPeriod, "2026061");
  }
  // A deleted favourite takes its date along.
  Database::OpenResult reopened = Database::Open(file_);
  ASSERT_TRUE(reopened.database->DeleteFavourite(kHongKong, "A+B"));
  // Only the Macau favourite's row remains, so deleting the Hong Kong favourite also removed its
  // date row.
  EXPECT_EQ(Query(file_, "SELECT \"种类\", \"收藏日\" FROM \"收藏日期\""),
            (std::vector<std::string>{"澳门六合彩/2026-03-02"}));
}

// A file an earlier version made: the four tables, favourites, no dates.
TEST_F(DatabaseTest, AnEarlierVersionsFileKeepsItsTablesAndItsFavouritesGetTheDayOfTheFirstStart) {
  // The dates table is dropped after these rows are written, leaving kind tables that hold
  // favourites with no date rows.
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索特码", "A+B", "20"}));
  ASSERT_TRUE(db_->AddFavourite(kHongKong, {"搜索生肖", "C*D", "6"}));
  ASSERT_TRUE(db_->SaveCorrection(kHongKong, {"2024001", "1,2,3,4,5,6,7"}));
  db_.reset();
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE \"收藏日期\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  // Snapshots every schema entry except 收藏日期, plus all rows of the kind tables and 配置, so a
  // comparison shows whether Open touched anything but the dates table.
  auto dump = [&] {
    std::vector<std::string> rows =
        Query(file_, "SELECT sql FROM sqlite_master WHERE tbl_name <> '收藏日期' ORDER BY name");
    for (LotteryKind kind : kLotteryKinds) {
      for (const std::string& row : Query(file_, "SELECT * FROM \"" + std::string(LotteryKindText(kind)) + "\"")) {
        rows.push_back(row);
      }
    }
    for (const std::string& row : Query(file_, "SELECT * FROM 配置")) rows.push_back(row);
    return rows;
  };
  const std::vector<std::string> before = dump();

  // Read-only (the command line tool beside an earlier desktop program):
  // the favourites are listed without dates and nothing is written.
  const std::string bytes = ReadFile(file_);
  {
    // The reader lists both favourites with empty dates, and the byte comparison after the block
    // shows it created no dates table.
    Database::OpenResult reader = Database::OpenReadOnly(file_);
    ASSERT_TRUE(reader) << reader.error;
    const std::vector<FavouriteFormula> listed = reader.database->ListFavourites(kHongKong);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].savedOn, "");
  }
  EXPECT_EQ(ReadFile(file_), bytes);

  // This open writes the dates table and gives each undated favourite the day passed in, with an
  // empty period, while everything in dump stays the same.
  Database::OpenResult first = Database::Open(file_, "2026-05-04");
  ASSERT_TRUE(first) << first.error;
  EXPECT_EQ(dump(), before);
  for (const FavouriteFormula& favourite : first.database->ListFavourites(kHongKong)) {
    EXPECT_EQ(favourite.savedOn, "2026-05-04");
    EXPECT_EQ(favourite.savedPeriod, "");
  }
  // The newest draw the program first sees gives them their period; a
  // favourite saved later keeps its own.
  ASSERT_TRUE(first.database->AddFavourite(kHongKong, {"搜索特码", "E-F", "20", "2026-05-10", "2026050"}));
  // Only favourites with an empty period get 2026047; E-F keeps the 2026050 it was added with.
  // Reopening with 2027-01-01 changes none of the three days.
  ASSERT_TRUE(first.database->FillFavouritePeriods(kHongKong, "2026047"));
  first.database.reset();
  Database::OpenResult later = Database::Open(file_, "2027-01-01");
  ASSERT_TRUE(later) << later.error;
  std::vector<std::string> dates;
  for (const FavouriteFormula& favourite : later.database->ListFavourites(kHongKong)) {
    dates.push_back(favourite.formula + " " + favourite.savedOn + " " + favourite.savedPeriod);
  }
  EXPECT_EQ(dates,
            (std::vector<std::string>{"A+B 2026-05-04 2026047", "C*D 2026-05-04 2026047", "E-F 2026-05-10 2026050"}));
}

// 收藏日期 is replaced by a recursive view that yields rows without end. Open refuses the file.
// OpenReadOnly still opens it but lists no favourites, so a reader does not loop over the view.
TEST_F(DatabaseTest, AViewInPlaceOfTheDatesTableIsRefused) {
  db_.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(raw,
                   "DROP TABLE \"收藏日期\"; CREATE VIEW \"收藏日期\" AS WITH RECURSIVE n(x) AS (SELECT 1 UNION "
                   "ALL SELECT x + 1 FROM n) SELECT '香港六合彩' AS 种类, x AS 行号, '' AS 收藏日, '' AS 最新期 FROM n",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_FALSE(Database::Open(file_));
  Database::OpenResult reader = Database::OpenReadOnly(file_);
  ASSERT_TRUE(reader) << reader.error;
  EXPECT_TRUE(reader.database->ListFavourites(kHongKong).empty());
}

// Provides only a temporary folder; each test creates, damages or blocks the file itself before
// calling Open.
class DatabaseOpenFailureTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
};

// The text runs to a few kilobytes of ini-style lines that SQLite cannot read as a database. Open
// must fail with a message, leave the bytes as they were, and leave exactly one entry in the
// folder, so no temporary file is left behind.
TEST_F(DatabaseOpenFailureTest, AFileThatIsNotADatabaseFailsAndStaysUnchanged) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  std::string content;
  for (int i = 0; i < 300; ++i) content += "[settings]\nkind=香港六合彩\n";
  std::ofstream(file, std::ios::binary) << content;
  const Database::OpenResult opened = Database::Open(file);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(opened.error.empty());
  EXPECT_EQ(ReadFile(file), content);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// A database holding only a three-column 配置 table and no kind tables must be refused rather than
// completed.
TEST_F(DatabaseOpenFailureTest, ADatabaseWithoutTheProgramsTablesFails) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE 配置 (id INTEGER PRIMARY KEY, 配1 TEXT, 配2 TEXT)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_FALSE(Database::Open(file));
}

// The view has the kind table's five columns, so only a check of the schema entry's type can tell
// it apart; the error must mention a view.
TEST_F(DatabaseOpenFailureTest, AKindTableReplacedByAViewIsRefused) {
  // A recursive view with the kind table's columns: reading it would never end.
  const std::filesystem::path file = folder_.path() / "6h.ini";
  ASSERT_TRUE(Database::Open(file));
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "DROP TABLE 澳门六合彩;"
                         "CREATE VIEW 澳门六合彩 AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n) "
                         "SELECT id, '改号' AS 公式类, '' AS 公式, id AS 参考数, '' AS 备用 FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  const Database::OpenResult opened = Database::Open(file);
  EXPECT_FALSE(opened);
  EXPECT_NE(opened.error.find("view"), std::string::npos) << opened.error;
}

// Runs `sql` on a fresh template file with a connection of its own.
void MakeTemplateFileThenRun(const std::filesystem::path& file, const std::string& sql) {
  ASSERT_TRUE(Database::Open(file));
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(raw);
}

// Each case runs in its own temporary folder so the files stay apart. A wrong declared type on any
// column, or an id declared INTEGER without the primary key, must be refused with a message naming
// the problem. The file's bytes must stay the same, so Open does not try to repair the schema.
TEST_F(DatabaseOpenFailureTest, TablesWhoseColumnsAreDeclaredOtherwiseAreRefusedAndLeftUntouched) {
  struct Case {
    const char* name;
    const char* sql;
    const char* errorHolds;
  };
  const Case cases[] = {
      {"text id",
       "DROP TABLE 香港六合彩; CREATE TABLE 香港六合彩 (id TEXT PRIMARY KEY, 公式类 TEXT, 公式 TEXT, 参考数 TEXT, "
       "备用 TEXT); INSERT INTO 香港六合彩 VALUES ('1', '方案', NULL, NULL, NULL)",
       "id of table 香港六合彩 is declared TEXT"},
      {"real count",
       "DROP TABLE 澳门新六合彩; CREATE TABLE 澳门新六合彩 (id INTEGER PRIMARY KEY, 公式类 TEXT, 公式 TEXT, "
       "参考数 REAL, 备用 TEXT)",
       "参考数 of table 澳门新六合彩 is declared REAL"},
      {"id without key",
       "DROP TABLE 澳门六合彩; CREATE TABLE 澳门六合彩 (id INTEGER, 公式类 TEXT, 公式 TEXT, 参考数 TEXT, 备用 TEXT)",
       "without the primary key"},
      {"untyped settings column",
       "DROP TABLE 配置; CREATE TABLE 配置 (id INTEGER PRIMARY KEY, 配1, 配2 TEXT, 配3 TEXT, "
       "备用1 TEXT, 备用2 TEXT)",
       "配1 of table 配置 is declared , not TEXT"},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "6h.ini";
    MakeTemplateFileThenRun(file, c.sql);
    const std::string before = ReadFile(file);
    const Database::OpenResult opened = Database::Open(file);
    EXPECT_FALSE(opened) << c.name;
    EXPECT_NE(opened.error.find(c.errorHolds), std::string::npos) << c.name << ": " << opened.error;
    EXPECT_EQ(ReadFile(file), before) << c.name;
  }
}

// Declared types compare without regard to letter case, so a table declared in lowercase opens and
// can be written.
TEST_F(DatabaseOpenFailureTest, ColumnTypesInOtherLetterCaseAreOurs) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  MakeTemplateFileThenRun(
      file,
      "DROP TABLE 香港六合彩; CREATE TABLE 香港六合彩 (id integer primary key, 公式类 text, 公式 Text, "
      "参考数 text, 备用 text)");
  const Database::OpenResult opened = Database::Open(file);
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_TRUE(opened.database->StorePlanList(kHongKong, {"|A|B|C|D|E"}));
}

TEST_F(DatabaseOpenFailureTest, AFileDamagedInsideATableIsRefusedAndLeftUntouched) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  // Open with the result converted to bool creates the file, and the temporary Database is
  // destroyed at the end of the statement, closing it before the bytes are read.
  ASSERT_TRUE(Database::Open(file));
  // Page 2 is the first kind table's page: the header and the schema on
  // page 1 stay readable, so only reading the table itself shows the damage.
  std::string bytes = ReadFile(file);
  // At least two 4096-byte pages must exist for the overwrite below to stay inside the file.
  ASSERT_GE(bytes.size(), 8192u);
  // Overwrites the second 4096-byte page with a generated byte pattern, leaving the first page as
  // it was.
  for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>((i * 131) % 251);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  const Database::OpenResult opened = Database::Open(file);
  EXPECT_FALSE(opened);
  // The check names the damage, or SQLite calls the page malformed.
  EXPECT_TRUE(opened.error.find("damaged") != std::string::npos || opened.error.find("malformed") != std::string::npos)
      << opened.error;
  // The damaged bytes are the baseline, so this checks that the refused open wrote nothing.
  EXPECT_EQ(ReadFile(file), bytes);
}

// Open puts back a deleted settings row with the default kind; the later write then updates that
// row, whose id is 1.
TEST_F(DatabaseOpenFailureTest, AMissingSettingsRowIsWrittenWithTheDefaults) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  MakeTemplateFileThenRun(file, "DELETE FROM 配置");
  const Database::OpenResult opened = Database::Open(file);
  ASSERT_TRUE(opened) << opened.error;
  EXPECT_EQ(opened.database->ReadSettingsRow().lotteryKind, "香港六合彩");
  EXPECT_TRUE(opened.database->WriteSettingsRow(SettingsRow::Make("澳门六合彩", {})));
  EXPECT_EQ(Query(file, "SELECT id, 配1 FROM 配置"), std::vector<std::string>{"1/澳门六合彩"});
}

// The id of a process that has ended.
pid_t EndedProcessId() {
  // The child exits at once and the parent reaps it, so the returned id names a process that has
  // already ended.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Leftovers are named from the file name, ".new-", a process id and a counter. Only a regular file
// whose process has ended is removed. The test's own parent process is alive, so its leftover
// stays. A non-numeric id, a bare prefix, another file's prefix and a plain backup stay too.
TEST_F(DatabaseOpenFailureTest, LeftoversOfAKilledCreationAreRemovedAndNothingElse) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  const std::string dead = "6h.ini.new-" + std::to_string(EndedProcessId()) + "-0";
  const std::string live = "6h.ini.new-" + std::to_string(getppid()) + "-3";
  // "6h.ini.new-" has 11 characters, so substr(11) keeps "<pid>-0" and the third name pairs an
  // ended process id with another file's prefix.
  const std::string foreign[] = {"6h.ini.new-x-1", "6h.ini.new-", "other.ini.new-" + dead.substr(11), "6h.ini.bak"};
  for (const std::string& name : {dead, live}) std::ofstream(folder_.path() / name) << "half a database";
  for (const std::string& name : foreign) std::ofstream(folder_.path() / name) << "kept";
  // A link under a leftover's name is not ours: it stays, and so does its target.
  const std::string deadLink = "6h.ini.new-" + std::to_string(EndedProcessId()) + "-1";
  // The symlink has a leftover's name and an ended process id, yet it is kept, and so is the
  // backup file it points to.
  std::filesystem::create_symlink(folder_.path() / "6h.ini.bak", folder_.path() / deadLink);

  ASSERT_TRUE(Database::Open(file));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / dead));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / live));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.path() / deadLink));
  for (const std::string& name : foreign) EXPECT_TRUE(std::filesystem::exists(folder_.path() / name)) << name;
}

// The file is made read-only and the folder is closed to group and others' writes. Open runs in a
// child, whose exit code tells the parent the outcome: 0 means refused with "the file is
// read-only", 1 opened, 2 refused for another reason, 3 could not drop root. The file's bytes must
// not change.
TEST_F(DatabaseOpenFailureTest, AFileThatCannotBeWrittenIsRefused) {
  const std::filesystem::path file = folder_.path() / "6h.ini";
  ASSERT_TRUE(Database::Open(file));
  const std::string before = ReadFile(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_read |
                                                   std::filesystem::perms::others_exec);
  // Root writes whatever the permissions say: open as an unprivileged user.
  const pid_t child = fork();
  if (child == 0) {
    // When running as root the child switches group and then user, the group first because a
    // process that has given up root can no longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const Database::OpenResult opened = Database::Open(file);
    _exit(opened ? 1 : opened.error == "the file is read-only" ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: refused for another reason, 3: no unprivileged user";
  EXPECT_EQ(ReadFile(file), before);
}

// ReadCorrections returns an error text where ListCorrections gives only a list. An exclusive lock
// from another connection yields an error mentioning "locked" with no corrections. A kind table
// dropped after opening yields "no such table". A text that names no kind gives an empty,
// successful read.
TEST_F(DatabaseTest, CorrectionsThatCannotBeReadReportTheDatabasesError) {
  ASSERT_TRUE(db_->SaveCorrection(kMacau, {"2025001", "1,2,3,4,5,6,7"}));
  ASSERT_TRUE(db_->ReadCorrections(kMacau).ok());
  // Another connection holds an exclusive lock past the busy wait.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Database::CorrectionsRead locked = db_->ReadCorrections(kMacau);
  // The lock is released before the checks, so a failing EXPECT cannot leave the file locked; the
  // same connection is then used to drop the table.
  sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
  EXPECT_FALSE(locked.ok());
  EXPECT_NE(locked.error.find("locked"), std::string::npos) << locked.error;
  EXPECT_TRUE(locked.corrections.empty());

  // The kind table dropped after the database was opened.
  ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE 澳门六合彩", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  const Database::CorrectionsRead missing = db_->ReadCorrections(kMacau);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("no such table"), std::string::npos) << missing.error;
  // A text that names no kind has no corrections and no error.
  EXPECT_TRUE(db_->ReadCorrections("edited kind").ok());
}

// Both paths must fail. The closing count of two entries, the plain file and the directory, shows
// that no temporary file was left by either attempt.
TEST_F(DatabaseOpenFailureTest, AFolderWhereTheFileCannotBeCreatedFails) {
  // A path below a regular file cannot be created even by root.
  const std::filesystem::path notAFolder = folder_.path() / "plain-file";
  std::ofstream(notAFolder) << "x";
  const Database::OpenResult belowFile = Database::Open(notAFolder / "6h.ini");
  EXPECT_FALSE(belowFile);
  EXPECT_FALSE(belowFile.error.empty());

  // A folder that bears the file's name.
  const std::filesystem::path folderNamedLikeFile = folder_.path() / "6h.ini";
  std::filesystem::create_directory(folderNamedLikeFile);
  // The target exists but is a directory, so it can be neither opened nor created as the database
  // file.
  EXPECT_FALSE(Database::Open(folderNamedLikeFile));
  // No temporary leftovers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 2);
}

}  // namespace
}  // namespace stellix

// The load of a lottery kind with scripted feeds and a real database in a
// temporary folder.
#include "app/KindRecords.h"
#include "app/LoadSequence.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <future>
#include <map>

#include "draws/FeedWriter.h"
#include "support/DrawBuilders.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using namespace std::chrono_literals;

using test::Draw;

// Each test gets a fresh database in a temporary folder and a reader that serves bodies_ by URL
// and logs every URL it is asked for in reads_. The current year is fixed at 2025, so the Macau
// URL names 2025.
class LoadSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Database::Open(folder_.path() / "6h.ini");
    ASSERT_TRUE(opened) << opened.error;
    database_ = std::move(opened.database);
    bodies_["http://feeds/zt/6.asp"] =
        FormatHongKongFeed({Draw("2024003", {1, 2, 3, 4, 5, 6, 7}), Draw("2024002", {8, 9, 10, 11, 12, 13, 14}),
                            Draw("2024001", {15, 16, 17, 18, 19, 20, 21})});
    bodies_["http://feeds/zt/6haomen.asp?a=macaujc/y/2025"] = FormatMacauFeed({Draw("2025120", {1, 2, 3, 4, 5, 6, 7})});
    source_.server = "http://feeds";
    source_.currentYear = [] { return 2025; };
    source_.readers = [this](std::stop_token stop) {
      const auto read = [this, stop](const std::string& url) {
        {
          std::unique_lock lock(mutex_);
          reads_.push_back(url);
          // find on an empty holdOn_ returns 0, so the emptiness check keeps tests that set no
          // hold from blocking on every URL.
          if (url.find(holdOn_) != std::string::npos && !holdOn_.empty()) {
            held_ = true;
            changed_.notify_all();
            // Waits for cancellation, as a real fetch that is cut off does.
            changed_.wait(lock, stop, [] { return false; });
            return std::string();
          }
        }
        auto it = bodies_.find(url);
        // A URL with no body answers with empty text.
        return it == bodies_.end() ? std::string() : it->second;
      };
      return FeedReaders{read, read};
    };
  }

  std::vector<std::string> Periods() {
    std::vector<std::string> periods;
    for (const DrawRecord& record : *history_.Snapshot()) periods.push_back(record.period);
    return periods;
  }

  test::TempFolder folder_;
  std::unique_ptr<Database> database_;
  DrawHistory history_{[] { return CivilDate{2025, 6, 15}; }};
  std::map<std::string, std::string> bodies_;
  LoadSource source_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::vector<std::string> reads_;
  std::string holdOn_;
  bool held_ = false;
};

TEST_F(LoadSequenceTest, HongKongLoadReadsTheDrawsAndCorrectsThem) {
  const std::string kind = "香港六合彩";
  ASSERT_TRUE(database_->SaveCorrection(kind, {"2024002", "1,2,3,4,5,6,49"}));
  ASSERT_TRUE(database_->SaveCorrection(kind, {"1999001", "1,2,3,4,5,6,7"}));  // no such row: skipped
  history_.AppendDraw("1999999", "1,2,3,4,5,6,7");                             // a previous load's row goes away

  // rowsAtStage records the history size at each stage. The 0 at LoadingDraws shows the earlier
  // row was cleared before reading; the 3 at DrawsReady shows all feed draws arrived.
  std::vector<LoadStage> stages;
  std::vector<std::size_t> rowsAtStage;
  const LoadResult result = LoadLotteryKind(history_, database_.get(), source_, kind, {}, [&](LoadStage stage) {
    stages.push_back(stage);
    rowsAtStage.push_back(history_.RowCount());
  });

  EXPECT_EQ(stages, (std::vector<LoadStage>{LoadStage::LoadingDraws, LoadStage::DrawsReady}));
  EXPECT_EQ(rowsAtStage, (std::vector<std::size_t>{0, 3}));
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.draws, 3u);
  // Both saved corrections count, including the one whose period is not in the feed.
  EXPECT_EQ(result.corrections, 2u);
  EXPECT_EQ(Periods(), (std::vector<std::string>{"2024003", "2024002", "2024001"}));
  // Row 1 is 2024002, which the feed gives as 8 to 14. After the correction its first cell reads
  // 01 and its seventh starts with 49, while row 0 keeps its own 01.
  EXPECT_EQ(history_.Snapshot()->at(1).cells[0], "01");
  EXPECT_EQ(history_.Snapshot()->at(1).cells[6].substr(0, 2), "49");
  EXPECT_EQ(history_.Snapshot()->at(0).cells[0], "01");
  // The Hong Kong load reads exactly one URL.
  EXPECT_EQ(reads_, std::vector<std::string>{"http://feeds/zt/6.asp"});
}

TEST_F(LoadSequenceTest, AnyOtherKindTextTakesTheMacauPath) {
  const LoadResult result = LoadLotteryKind(history_, database_.get(), source_, "edited kind");
  // One draw this year is too few: the previous year is read as well.
  EXPECT_EQ(reads_, (std::vector<std::string>{"http://feeds/zt/6haomen.asp?a=macaujc/y/2025",
                                              "http://feeds/zt/6haomen.asp?a=macaujc/y/2024"}));
  // The 2024 URL has no body, so only the 2025 draw loads.
  EXPECT_EQ(result.draws, 1u);
  EXPECT_EQ(Periods(), std::vector<std::string>{"2025120"});
}

// The lists of a kind come from its own table only; a text that names no
// kind has none.
TEST_F(LoadSequenceTest, KindRecordsAreReadFromTheKindsOwnTable) {
  const std::string kind = "香港六合彩";
  ASSERT_TRUE(database_->StorePlanList(kind, {"|1+A|2+B|3+C|4+D|5+E"}));
  ASSERT_TRUE(database_->AddFavourite(kind, {"生肖", "A+B", "6"}));
  ASSERT_TRUE(database_->AddFavourite("澳门六合彩", {"生肖", "C+D", "6"}));
  const KindRecords records = ReadKindRecords(database_.get(), kind);
  EXPECT_EQ(records.kindText, kind);
  EXPECT_EQ(records.plans, std::vector<std::string>{"|1+A|2+B|3+C|4+D|5+E"});
  ASSERT_EQ(records.favourites.size(), 1u);
  EXPECT_EQ(records.favourites[0].formula, "A+B");
  // A null database gives the same empty lists as a kind text with no table.
  for (Database* database : {database_.get(), static_cast<Database*>(nullptr)}) {
    const KindRecords none = ReadKindRecords(database, "edited kind");
    EXPECT_TRUE(none.plans.empty());
    EXPECT_TRUE(none.favourites.empty());
  }
}

TEST_F(LoadSequenceTest, WithoutDatabaseOnlyTheDrawsLoad) {
  // Passing no database still loads all three draws into the history.
  const LoadResult result = LoadLotteryKind(history_, nullptr, source_, "香港六合彩");
  EXPECT_EQ(result.draws, 3u);
  EXPECT_EQ(history_.RowCount(), 3u);
}

TEST_F(LoadSequenceTest, ASecondLoadCancelsTheFirstAndOnlyItsDrawsRemain) {
  // Any URL containing 6.asp blocks, so the Hong Kong load stays inside its read until it is
  // cancelled.
  holdOn_ = "6.asp";  // the Hong Kong read hangs until cancelled
  LoadSequence loads(history_, database_.get(), source_);
  std::promise<LoadResult> first, second;
  loads.Start("香港六合彩", {{}, [&](const LoadResult& r) { first.set_value(r); }});
  {
    std::unique_lock lock(mutex_);
    // Waiting for held_ makes sure the second Start arrives while the first load is blocked
    // mid-read, neither before nor after it.
    ASSERT_TRUE(changed_.wait_for(lock, 5s, [this] { return held_; }));
  }
  loads.Start("澳门六合彩", {{}, [&](const LoadResult& r) { second.set_value(r); }});
  auto firstDone = first.get_future();
  auto secondDone = second.get_future();
  // Both callbacks must fire: the first with cancelled set, the second normally.
  ASSERT_EQ(firstDone.wait_for(5s), std::future_status::ready);
  ASSERT_EQ(secondDone.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(firstDone.get().cancelled);
  const LoadResult result = secondDone.get();
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.kindText, "澳门六合彩");
  // Wait lets the sequence finish before the history is inspected, which then holds only the Macau
  // draw.
  loads.Wait();
  EXPECT_EQ(Periods(), std::vector<std::string>{"2025120"});
}

TEST_F(LoadSequenceTest, AFailedDownloadFailsTheLoadAndLeavesNoDraws) {
  const std::string kind = "澳门六合彩";
  history_.AppendDraw("2024009", "1,2,3,4,5,6,7");
  // The current year answers with an error; the previous year would answer.
  bodies_.erase("http://feeds/zt/6haomen.asp?a=macaujc/y/2025");
  bodies_["http://feeds/zt/6haomen.asp?a=macaujc/y/2024"] = FormatMacauFeed({Draw("2024150", {1, 2, 3, 4, 5, 6, 7})});
  const auto read = [](const std::string& url) -> FeedAnswer {
    if (url.ends_with("2025")) return FeedAnswer::Failure("HTTP 500：" + url);
    return FeedAnswer(FormatMacauFeed({Draw("2024150", {1, 2, 3, 4, 5, 6, 7})}));
  };
  source_.readers = [read](std::stop_token) { return FeedReaders{read, read}; };
  const LoadResult result = LoadLotteryKind(history_, database_.get(), source_, kind);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.failure, "HTTP 500：http://feeds/zt/6haomen.asp?a=macaujc/y/2025");
  EXPECT_EQ(result.draws, 0u);
  // The failure also clears the row appended before the load.
  EXPECT_EQ(history_.RowCount(), 0u);
}

TEST_F(LoadSequenceTest, CorrectionsThatCannotBeReadFailTheLoadWithTheDatabasesError) {
  const std::string kind = "香港六合彩";
  sqlite3* raw = nullptr;
  // A second connection to the same file drops the table, so database_ stays open on a file whose
  // Hong Kong table is gone.
  ASSERT_EQ(sqlite3_open((folder_.path() / "6h.ini").c_str(), &raw), SQLITE_OK);
  // The kind table goes away after the database was opened.
  ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE 香港六合彩", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  const LoadResult result = LoadLotteryKind(history_, database_.get(), source_, kind);
  EXPECT_TRUE(result.failed);
  // The failure text is the program's own prefix followed by SQLite's message.
  EXPECT_NE(result.failure.find("无法读取香港六合彩的修正记录：no such table"), std::string::npos) << result.failure;
}

TEST_F(LoadSequenceTest, WhatTheLoadThrowsIsReportedAsItsFailure) {
  source_.readers = [](std::stop_token) {
    const auto read = [](const std::string&) -> FeedAnswer { throw std::runtime_error("GBK 转换失败"); };
    return FeedReaders{read, read};
  };
  history_.AppendDraw("2024009", "1,2,3,4,5,6,7");
  LoadSequence loads(history_, database_.get(), source_);
  std::promise<LoadResult> done;
  int calls = 0;
  // calls counts the callback: a thrown exception must be reported once, as a failure, and not as
  // some other result as well.
  loads.Start("香港六合彩", {{}, [&](const LoadResult& r) {
                               ++calls;
                               done.set_value(r);
                             }});
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  loads.Wait();
  const LoadResult result = future.get();
  EXPECT_TRUE(result.failed);
  // The exception's text follows the 程序出错： prefix.
  EXPECT_EQ(result.failure, "程序出错：GBK 转换失败");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(history_.RowCount(), 0u);
}

TEST_F(LoadSequenceTest, CancelLeavesAnEmptyHistory) {
  holdOn_ = "6.asp";
  history_.AppendDraw("2024009", "1,2,3,4,5,6,7");
  LoadSequence loads(history_, database_.get(), source_);
  std::promise<LoadResult> done;
  loads.Start("香港六合彩", {{}, [&](const LoadResult& r) { done.set_value(r); }});
  {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, 5s, [this] { return held_; }));
  }
  // Cancel while the read is blocked. The callback still fires, marked cancelled, and the row
  // appended before the start is gone.
  loads.Cancel();
  auto future = done.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(future.get().cancelled);
  EXPECT_EQ(history_.RowCount(), 0u);
}

}  // namespace
}  // namespace stellix

// The one writer of the data folder's draw files: merges that add, change
// and keep; a file left byte for byte when nothing changes; backups before
// changes, the newest ten kept, restored on demand; a write killed at any
// point leaves the old file or the new one, whole.
#include "draws/DrawStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "draws/DrawDate.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so a byte-order mark and CR LF come back unchanged for the byte-for-byte
// comparisons below.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode keeps "\r\n" as written. The temporary stream is flushed and closed at the end of
// this statement, so the file is whole before the next line reads it or takes its time stamp.
void WriteAll(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Numbers 1 to 6 are fixed, so cases differ only in period, date and the special number. A special
// of 1 to 6 repeats a number, which the refusal cases use.
FeedDraw Draw(const std::string& period, const std::string& date, int special) {
  return {period, date, {1, 2, 3, 4, 5, 6, special}};
}

// Reduces draws to their periods so that order and membership compare as one vector.
std::vector<std::string> Periods(const std::vector<FeedDraw>& draws) {
  std::vector<std::string> periods;
  for (const FeedDraw& draw : draws) periods.push_back(draw.period);
  return periods;
}

// `count` draws newest first, three days apart from 1993-01-05, 150 a year;
// `shift` changes every special number.
std::vector<FeedDraw> History(int count, int shift = 0) {
  std::vector<FeedDraw> draws;
  const std::chrono::sys_days first = std::chrono::sys_days(std::chrono::year(1993) / 1 / 5);
  // Counting i down from count-1 pushes the latest date first, so the vector is newest first, as
  // the store writes it.
  for (int i = count - 1; i >= 0; --i) {
    char period[16];
    // The year is 1993 + i/150 and the number is i%150 + 1, zero-padded to three digits. For
    // example, i=149 gives "1993150" and i=150 gives "1994001".
    std::snprintf(period, sizeof period, "%04d%03d", 1993 + i / 150, i % 150 + 1);
    const std::chrono::year_month_day day{first + std::chrono::days(3 * i)};
    // The special is 7 + (i+shift)%40, which stays in 7..46. It never repeats 1..6 and never
    // passes 49. A shift that is not a multiple of 40 changes every draw's special.
    draws.push_back({period, FormatDrawDate(day), {1, 2, 3, 4, 5, 6, 7 + (i + shift) % 40}});
  }
  return draws;
}

TEST(MergeDraws, AddsChangesAndKeepsButNeverDrops) {
  // The existing draws are newest first and leave a gap at 2025002, which one case fills.
  const std::vector<FeedDraw> existing = {Draw("2025004", "2025-01-09", 10), Draw("2025003", "2025-01-07", 11),
                                          Draw("2025001", "2025-01-02", 13)};
  struct Case {
    const char* name;
    std::vector<FeedDraw> incoming;
    std::vector<std::string> result;
    // kept counts existing draws the merge leaves untouched: 3 when nothing changes, 2 when one of
    // three is changed.
    std::size_t added, changed, kept;
    std::vector<std::string> changes;  // periods, newest first
  };
  // The repeat of a changed draw counts once. An identical 2025004 counts as kept, not changed.
  // Incoming draws given oldest first still come out newest first in both result and changes.
  const Case cases[] = {
      {"nothing", {}, {"2025004", "2025003", "2025001"}, 0, 0, 3, {}},
      {"the same again", existing, {"2025004", "2025003", "2025001"}, 0, 0, 3, {}},
      {"a newer draw and a gap filled, oldest first",
       {Draw("2025002", "2025-01-04", 12), Draw("2025005", "2025-01-11", 9)},
       {"2025005", "2025004", "2025003", "2025002", "2025001"},
       2,
       0,
       3,
       {"2025005", "2025002"}},
      {"a changed draw and a repeat of it",
       {Draw("2025003", "2025-01-07", 40), Draw("2025003", "2025-01-07", 40), Draw("2025004", "2025-01-09", 10)},
       {"2025004", "2025003", "2025001"},
       0,
       1,
       2,
       {"2025003"}},
  };
  for (const Case& c : cases) {
    const DrawMerge merge = MergeDraws(existing, c.incoming);
    EXPECT_EQ(merge.refusal, "") << c.name;
    EXPECT_EQ(Periods(merge.result), c.result) << c.name;
    EXPECT_EQ(merge.added, c.added) << c.name;
    EXPECT_EQ(merge.changed, c.changed) << c.name;
    EXPECT_EQ(merge.kept, c.kept) << c.name;
    std::vector<std::string> changed;
    for (const DrawChange& change : merge.changes) changed.push_back(change.draw.period);
    EXPECT_EQ(changed, c.changes) << c.name;
    // empty() is true exactly when the merge lists no change; it ignores the kept count.
    EXPECT_EQ(merge.empty(), c.changes.empty()) << c.name;
  }
  // A lone change keeps the old draw in before. The merged result holds the new special at index
  // 1, which is 2025003's place in newest-first order.
  const DrawMerge changed = MergeDraws(existing, {Draw("2025003", "2025-01-07", 40)});
  ASSERT_EQ(changed.changes.size(), 1u);
  EXPECT_EQ(changed.changes[0].kind, DrawChangeKind::Changed);
  ASSERT_TRUE(changed.changes[0].before.has_value());
  EXPECT_EQ(changed.changes[0].before->numbers[6], 11);
  EXPECT_EQ(changed.changes[0].draw.numbers[6], 40);
  EXPECT_EQ(changed.result[1].numbers[6], 40);
}

TEST(MergeDraws, ABrokenRuleRefusesTheWholeMerge) {
  const std::vector<FeedDraw> existing = {Draw("2025004", "2025-01-09", 10), Draw("2025001", "2025-01-02", 13)};
  // The rules, one per case: a date later than a newer period's date, one period twice with
  // different content, a number above 49, a special that repeats n6, and a period that is not
  // plain digits.
  const std::pair<std::vector<FeedDraw>, std::string> cases[] = {
      {{Draw("2025003", "2025-01-10", 11)},
       "期号 2025003 的日期 2025-01-10 晚于较新一期 2025004 的日期 2025-01-09，日期不能随期号倒退"},
      {{Draw("2025005", "2025-01-11", 9), Draw("2025005", "2025-01-11", 8)},
       "收到的期号 2025005 出现两次，号码或日期不同"},
      {{Draw("2025005", "2025-01-11", 50)}, "收到的期号 2025005 不合规则：号码 50 不在 1–49 之内"},
      {{Draw("2025005", "2025-01-11", 6)}, "收到的期号 2025005 不合规则：号码 6 在同一期出现两次"},
      {{Draw("2025005#2025006", "2025-01-11", 8)}, "收到的期号 2025005#2025006 不合规则：期号 2025005#2025006 不是"},
  };
  for (const auto& [incoming, refusal] : cases) {
    const DrawMerge merge = MergeDraws(existing, incoming);
    // The check is a prefix match: the last case's expected text ends mid-sentence, so the rest of
    // that refusal is not pinned down.
    EXPECT_TRUE(merge.refusal.starts_with(refusal)) << merge.refusal;
    EXPECT_TRUE(merge.empty());
    // A refused merge returns no result at all, not the existing draws, so nothing can be written
    // from it.
    EXPECT_TRUE(merge.result.empty());
  }
}

// Members are built in declaration order, so folder_ must stay above store_ for the folder to
// exist when the store is constructed on it.
class DrawStoreTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  DrawStore store_{folder_.path(), LotteryKind::Macau};
};

TEST_F(DrawStoreTest, AMergeWritesNewestFirstAndNothingChangedLeavesTheFileByteForByte) {
  // The file name is derived from the lottery kind alone; this store only ever touches this one
  // path.
  EXPECT_EQ(store_.File(), folder_.path() / "macau-draws.csv");
  EXPECT_TRUE(store_.Read().missing);
  // A file written oldest first with a byte-order mark and CR LF.
  const std::string handMade =
      "\xEF\xBB\xBFperiod,date,n1,n2,n3,n4,n5,n6,special\r\n2025001,2025-01-02,1,2,3,4,5,6,13\r\n"
      "2025003,2025-01-07,1,2,3,4,5,6,11\r\n";
  WriteAll(store_.File(), handMade);
  const auto before = fs::last_write_time(store_.File());

  // A preview of a draw the file already holds plans no change.
  const DrawMerge preview = store_.Preview({Draw("2025003", "2025-01-07", 11)});
  EXPECT_TRUE(preview.empty());
  // The pause lets any rewrite show a different last-write time. A rewrite within the clock's
  // granularity could otherwise pass the time-stamp check unnoticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The same two draws in the opposite order still count as kept, so no write and no backup
  // happen.
  StoreWrite same =
      store_.Merge({Draw("2025003", "2025-01-07", 11), Draw("2025001", "2025-01-02", 13)}, BackupWhen::AnyChange);
  EXPECT_FALSE(same.written);
  EXPECT_EQ(same.failure, "");
  EXPECT_EQ(same.merge.kept, 2u);
  EXPECT_TRUE(same.backup.empty());
  EXPECT_EQ(ReadAll(store_.File()), handMade);
  EXPECT_EQ(fs::last_write_time(store_.File()), before);
  EXPECT_TRUE(store_.Backups().empty());

  const DrawMerge plan = store_.Preview({Draw("2025004", "2025-01-09", 10)});
  EXPECT_EQ(plan.added, 1u);
  EXPECT_EQ(ReadAll(store_.File()), handMade);  // a preview writes nothing
  const StoreWrite added = store_.Merge({Draw("2025004", "2025-01-09", 10)}, BackupWhen::AnyChange);
  EXPECT_TRUE(added.written);
  EXPECT_EQ(added.merge.added, 1u);
  // A written file is normalised: no byte-order mark, LF line ends, and newest first.
  EXPECT_EQ(ReadAll(store_.File()),
            "period,date,n1,n2,n3,n4,n5,n6,special\n2025004,2025-01-09,1,2,3,4,5,6,10\n"
            "2025003,2025-01-07,1,2,3,4,5,6,11\n2025001,2025-01-02,1,2,3,4,5,6,13\n");
  // The import's backup holds the old file as it was.
  ASSERT_FALSE(added.backup.empty());
  EXPECT_EQ(ReadAll(added.backup), handMade);
  EXPECT_EQ(added.backup.parent_path(), folder_.path() / "backups");
  // Only the prefix of the backup name, the file name and a dot, is checked; the rest of the name
  // is left open.
  EXPECT_TRUE(added.backup.filename().string().starts_with("macau-draws.csv.")) << added.backup;

  // A refused merge writes nothing.
  const std::string now = ReadAll(store_.File());
  // 2025002 is dated after the newer 2025003, so the date-order rule refuses the whole merge.
  const StoreWrite refused = store_.Merge({Draw("2025002", "2025-01-08", 12)}, BackupWhen::AnyChange);
  EXPECT_FALSE(refused.written);
  EXPECT_FALSE(refused.merge.refusal.empty());
  EXPECT_EQ(ReadAll(store_.File()), now);
}

TEST_F(DrawStoreTest, UpdatesBackUpOnlyBeforeAlteringAPeriodAndTenBackupsAreKept) {
  std::vector<FeedDraw> draws = History(5);
  // With AlteredPeriods, a first write into an empty folder makes no backup, unlike AnyChange in
  // the restore test.
  StoreWrite first = store_.Merge(draws, BackupWhen::AlteredPeriods);
  EXPECT_TRUE(first.written);
  EXPECT_TRUE(first.backup.empty());
  // History(6) repeats the five stored draws unchanged and adds one newer period, so nothing
  // existing is altered and no backup is made.
  StoreWrite newer = store_.Merge(History(6), BackupWhen::AlteredPeriods);
  EXPECT_EQ(newer.merge.added, 1u);
  EXPECT_TRUE(newer.backup.empty());
  EXPECT_TRUE(store_.Backups().empty());

  std::vector<fs::path> made;
  // Each shift moves every special by one step from the previous run, so all 6 periods change.
  // That makes 12 backups, written far faster than one per second.
  for (int shift = 1; shift <= 12; ++shift) {
    const StoreWrite altered = store_.Merge(History(6, shift), BackupWhen::AlteredPeriods);
    ASSERT_TRUE(altered.written) << altered.failure;
    EXPECT_EQ(altered.merge.changed, 6u);
    ASSERT_FALSE(altered.backup.empty());
    made.push_back(altered.backup);
  }
  // Unique names, in order, even within one second; the newest ten kept.
  const std::vector<fs::path> kept = store_.Backups();
  ASSERT_EQ(kept.size(), DrawStore::kKeptBackups);
  // Backups() lists newest first: kept[0] is made[11], and kept[9] is made[2]. The two oldest were
  // pruned.
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], made[made.size() - 1 - i]);
  EXPECT_FALSE(fs::exists(made[0]));
  // Another kind's backups are its own.
  EXPECT_TRUE(DrawStore(folder_.path(), LotteryKind::NewMacau).Backups().empty());
}

TEST_F(DrawStoreTest, ARestoreBringsTheBackupBackAndCanBeUndoneInTurn) {
  // The first import into an empty folder: its backup stands for "no file".
  const StoreWrite imported = store_.Merge(History(3), BackupWhen::AnyChange);
  ASSERT_TRUE(imported.written);
  ASSERT_FALSE(imported.backup.empty());
  // History(4, 5) adds one newer draw and shifts the three stored specials, so second.backup holds
  // the file exactly as the first import wrote it.
  const StoreWrite second = store_.Merge(History(4, 5), BackupWhen::AnyChange);
  ASSERT_TRUE(second.written);
  const std::string afterFirst = ReadAll(second.backup);
  const std::string afterSecond = ReadAll(store_.File());

  // A restore first backs up the current file, so it can itself be undone; that backup becomes the
  // newest. merge.result holds the draws of the restored file.
  StoreWrite undo = store_.Restore(second.backup);
  EXPECT_TRUE(undo.written) << undo.failure;
  EXPECT_EQ(ReadAll(store_.File()), afterFirst);
  EXPECT_EQ(undo.merge.result.size(), 3u);
  ASSERT_FALSE(undo.backup.empty());
  EXPECT_EQ(ReadAll(undo.backup), afterSecond);
  EXPECT_EQ(store_.Backups().front(), undo.backup);

  // Restoring what the file already is changes nothing.
  const StoreWrite again = store_.Restore(second.backup);
  EXPECT_FALSE(again.written);
  EXPECT_EQ(again.failure, "");

  // Back to before the first import: no file at all.
  undo = store_.Restore(imported.backup);
  EXPECT_TRUE(undo.written) << undo.failure;
  EXPECT_FALSE(fs::exists(store_.File()));
  EXPECT_TRUE(store_.Read().missing);

  // Only this kind's backups are restored.
  WriteAll(folder_.path() / "elsewhere.csv", "period\n");
  // A file outside this kind's backups, with an unrelated name, is refused by its name and nothing
  // is written.
  undo = store_.Restore(folder_.path() / "elsewhere.csv");
  EXPECT_FALSE(undo.written);
  EXPECT_TRUE(undo.failure.find("不是 macau-draws.csv 的备份") != std::string::npos) << undo.failure;
}

TEST_F(DrawStoreTest, AFileWithFaultsIsNotMergedInto) {
  WriteAll(store_.File(), "2025001,2025-01-02,1,2,3,4,5,6,50\n");
  const StoreWrite write = store_.Merge({Draw("2025002", "2025-01-04", 12)}, BackupWhen::AnyChange);
  EXPECT_FALSE(write.written);
  EXPECT_TRUE(write.failure.find("第 1 行：号码 50 不在 1–49 之内") != std::string::npos) << write.failure;
  EXPECT_EQ(ReadAll(store_.File()), "2025001,2025-01-02,1,2,3,4,5,6,50\n");
  // Preview reads the same faulty file and refuses as well, so neither path plans a merge over it.
  EXPECT_FALSE(store_.Preview({Draw("2025002", "2025-01-04", 12)}).refusal.empty());
}

TEST_F(DrawStoreTest, AWriteThatFailsSaysSoAndLeavesTheOldFile) {
  store_.Merge(History(3), BackupWhen::AlteredPeriods);
  const std::string old = ReadAll(store_.File());
  // A folder in the temporary file's place: the write cannot start.
  fs::create_directory(store_.File().string() + ".part");
  const StoreWrite write = store_.Merge(History(4), BackupWhen::AlteredPeriods);
  EXPECT_FALSE(write.written);
  EXPECT_TRUE(write.failure.starts_with("无法写入 ")) << write.failure;
  EXPECT_EQ(ReadAll(store_.File()), old);
}

TEST_F(DrawStoreTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
  // AnyChange gives the first import a backup, which must survive the clean-up.
  store_.Merge(History(3), BackupWhen::AnyChange);
  const fs::path backups = folder_.path() / "backups";
  fs::create_directories(backups);
  for (const fs::path& file : {folder_.path() / "hk-draws.csv.part", folder_.path() / "new-macau-draws.csv.part",
                               backups / "macau-draws.csv.20250101T000000.000000Z.bak.part"}) {
    WriteAll(file, "half");
  }
  // A .part file that belongs to no draw file must be left alone.
  WriteAll(folder_.path() / "6h.ini.part", "not ours");
  DrawStore::RemoveLeftovers(folder_.path());
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
    if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  // What remains: the lock file the store creates, the unrelated .part file, the draw file and its
  // backup. The lock file sorts first because '.' (0x2E) comes before '6' (0x36).
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0], ".draw-files.lock");
  EXPECT_EQ(left[1], "6h.ini.part");
  EXPECT_EQ(left[2], "macau-draws.csv");
  EXPECT_EQ(left[3], store_.Backups().at(0).filename().string());  // the import's backup stays
}

// A child process merges a large history; it is killed at a random moment
// of the merge. Whatever the moment, the file parses to the old draws or the
// new ones, and the next store removes the temporary file.
TEST_F(DrawStoreTest, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  // The histories are large so that a merge takes long enough to be killed midway. A shift of 7
  // makes every special differ between the old and new text.
  const std::vector<FeedDraw> old = History(20000);
  const std::vector<FeedDraw> fresh = History(21000, 7);
  // These are the exact bytes the store should leave for each outcome.
  const std::string oldText = FormatDrawFile(old);
  const std::string freshText = FormatDrawFile(fresh);
  const auto mergeInChild = [&] {
    const pid_t child = fork();
    if (child == 0) {
      DrawStore store(folder_.path(), LotteryKind::Macau);
      // _exit ends the child without unwinding, so its copy of the fixture (and TempFolder's
      // removal of the folder) never runs there. Exit status 0 means the merge wrote.
      _exit(store.Merge(fresh, BackupWhen::AnyChange).written ? 0 : 1);
    }
    return child;
  };
  // How long a whole merge takes here.
  WriteAll(store_.File(), oldText);
  const auto start = std::chrono::steady_clock::now();
  // An untimed child first measures how long a whole merge, fork included, takes here; that sets
  // the range for the kill delays.
  const pid_t timed = mergeInChild();
  int status = 0;
  ASSERT_EQ(waitpid(timed, &status, 0), timed);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // The full run must end in exactly freshText, so a killed round can match only a genuine
  // outcome.
  ASSERT_EQ(ReadAll(store_.File()), freshText);

  // A fixed seed repeats the same kill moments on every run.
  std::mt19937 random(20251228);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 12; ++round) {
    WriteAll(store_.File(), oldText);
    const pid_t child = mergeInChild();
    // The delay is 0..whole microseconds. The +1 keeps the modulus non-zero if the timed run
    // measured 0.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
    // SIGKILL cannot be caught, so the child gets no chance to finish or clean up its write.
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string text = ReadAll(store_.File());
    EXPECT_TRUE(text == oldText || text == freshText) << "round " << round << ": " << text.size() << " bytes";
    (text == oldText ? sawOld : sawNew) += 1;
    // The temporary file a killed child left must go, which makes the next round start clean.
    DrawStore::RemoveLeftovers(folder_.path());
    EXPECT_FALSE(fs::exists(store_.File().string() + ".part"));
  }
  // The counts are only printed; the test does not require that both outcomes were seen.
  std::cout << "killed merges: " << sawOld << " left the old file, " << sawNew << " the new one\n";
}

}  // namespace
}  // namespace stellix

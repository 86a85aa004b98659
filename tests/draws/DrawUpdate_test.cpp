// Bringing a data folder's draw files up to date from the sources, end to
// end against the loopback fakes and the real draw store.
#include "draws/DrawUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "draws/DrawDate.h"
#include "support/WholeFile.h"
#include "support/FakeDrawSources.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;
using test::FakeAnswer;

// The size is asserted first, so the index loop never runs past the shorter vector.
void ExpectSameDraws(const std::vector<FeedDraw>& actual, const std::vector<FeedDraw>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].period, expected[i].period);
    EXPECT_EQ(actual[i].date, expected[i].date);
    EXPECT_EQ(actual[i].numbers, expected[i].numbers) << expected[i].period;
  }
}

TEST(UpdateStart, RereadsTheDaysBeforeTheNewestDraw) {
  struct Case {
    LotteryKind kind;
    std::optional<year_month_day> newest, from;
    const char* today;
    std::optional<year_month_day> start;
  };
  // For today T the Hong Kong window covers T-91..T. A newest draw 4 or 91 days back starts at
  // T-91. One 92 days back falls outside, so the start is 92 days before it, T-184. Macau always
  // starts 92 days before its newest draw. No newest draw means no start (the whole history), and
  // an explicit from wins.
  const Case cases[] = {
      // Hong Kong: a newest draw inside the window ending today re-reads that one window.
      {LotteryKind::HongKong, test::Day("2025-03-08"), {}, "2025-03-12", test::Day("2024-12-11")},
      {LotteryKind::HongKong, test::Day("2024-12-11"), {}, "2025-03-12", test::Day("2024-12-11")},
      // An older newest draw: from 92 days before it.
      {LotteryKind::HongKong, test::Day("2024-12-10"), {}, "2025-03-12", test::Day("2024-09-09")},
      {LotteryKind::Macau, test::Day("2025-03-08"), {}, "2025-03-12", test::Day("2024-12-06")},
      {LotteryKind::NewMacau, {}, {}, "2025-03-12", {}},  // no file: the whole history
      {LotteryKind::HongKong, {}, {}, "2025-03-12", {}},
      {LotteryKind::HongKong, test::Day("2025-03-08"), test::Day("2020-01-01"), "2025-03-12", test::Day("2020-01-01")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateStart(c.kind, c.newest, c.from, test::Day(c.today)), c.start) << c.today;
  }
}

// Histories are declared before the fakes, which are built from them. One Macau fake serves both
// Macau kinds. Each history ends the day before Settings().today.
struct UpdateTest : testing::Test {
  test::TempFolder folder;
  std::vector<FeedDraw> hongKong = test::MadeUpHongKongHistory(test::Day("2024-06-01"), test::Day("2025-03-11"));
  std::vector<FeedDraw> macau = test::MadeUpMacauHistory(test::Day("2024-02-01"), test::Day("2025-03-11"), 1);
  std::vector<FeedDraw> newMacau = test::MadeUpMacauHistory(test::Day("2024-09-01"), test::Day("2025-03-11"), 2);
  test::FakeHongKongResults hongKongSource{hongKong};
  test::FakeMacauHistory macauSource{macau, newMacau};

  // No pause, a short time-out, and a fixed today make the read windows and run time independent
  // of the wall clock.
  DrawUpdateSettings Settings() const {
    DrawUpdateSettings settings;
    settings.hongKongAddress = hongKongSource.Address();
    settings.macauBase = macauSource.Base(LotteryKind::Macau);
    settings.newMacauBase = macauSource.Base(LotteryKind::NewMacau);
    settings.pause = std::chrono::milliseconds(0);
    settings.timeoutSeconds = 2;
    settings.today = test::Day("2025-03-12");
    return settings;
  }
  // A fresh store per run rereads the file from disk, as a separate session would.
  DrawUpdateReport Update(LotteryKind kind, const DrawUpdateSettings& settings) {
    DrawStore store(folder.path(), kind);
    return UpdateDrawFile(store, kind, settings);
  }
  DrawUpdateReport Update(LotteryKind kind) { return Update(kind, Settings()); }
};

TEST_F(UpdateTest, FreshFolderGetsTheWholeHistoryAndASecondRunChangesNothing) {
  // Tonight's draw is listed before it is drawn; it is not a draw yet.
  hongKongSource.AddComingDraw(std::to_string(std::stoi(hongKong.front().period) + 1), "2025-03-12");
  for (const auto& [kind, history] : {std::pair{LotteryKind::HongKong, hongKong}, std::pair{LotteryKind::Macau, macau},
                                      std::pair{LotteryKind::NewMacau, newMacau}}) {
    const DrawUpdateReport first = Update(kind);
    ASSERT_FALSE(first.failed()) << first.failure;
    EXPECT_EQ(first.added, history.size());
    EXPECT_EQ(first.changed, 0u);
    // Every added draw is listed as a change.
    EXPECT_EQ(first.changes.size(), history.size());
    EXPECT_EQ(first.newest, history.front().period);
    EXPECT_TRUE(first.refused.empty());
    DrawStore store(folder.path(), kind);
    ExpectSameDraws(store.Read().draws, history);

    const std::string before = test::ReadWholeFile(store.File());
    const DrawUpdateReport second = Update(kind);
    ASSERT_FALSE(second.failed()) << second.failure;
    EXPECT_EQ(second.added + second.changed, 0u);
    EXPECT_TRUE(second.changes.empty());
    EXPECT_EQ(second.newest, history.front().period);
    EXPECT_EQ(test::ReadWholeFile(store.File()), before);
    // Hong Kong: one window; Macau: this year and last (92 days back reach it).
    EXPECT_EQ(second.requests, kind == LotteryKind::HongKong ? 1 : 2);
  }
  // The last Hong Kong request is the 92-day window ending today, in compact yyyymmdd form.
  EXPECT_EQ(hongKongSource.AskedRanges().back(), (std::pair<std::string, std::string>{"20241211", "20250312"}));
}

TEST_F(UpdateTest, NewAndCorrectedDrawsAreMergedAndTheAlteredFileBackedUp) {
  // The file starts without the three newest draws.
  std::vector<FeedDraw> older(hongKong.begin() + 3, hongKong.end());
  hongKongSource.SetDraws(older);
  ASSERT_FALSE(Update(LotteryKind::HongKong).failed());

  std::vector<FeedDraw> corrected = hongKong;
  // A recent draw the source corrected.
  const std::array<int, 7> one{1, 2, 3, 4, 5, 6, 7}, other{8, 9, 10, 11, 12, 13, 14};
  // The corrected draw gets numbers that surely differ from the original: whichever of the two
  // sets it does not already have.
  corrected[5].numbers = hongKong[5].numbers == one ? other : one;
  hongKongSource.SetDraws(corrected);
  const DrawUpdateReport report = Update(LotteryKind::HongKong);
  ASSERT_FALSE(report.failed()) << report.failure;
  EXPECT_EQ(report.added, 3u);
  EXPECT_EQ(report.changed, 1u);
  ASSERT_EQ(report.changes.size(), 4u);
  EXPECT_EQ(report.newest, hongKong.front().period);
  const auto changed = std::find_if(report.changes.begin(), report.changes.end(),
                                    [](const DrawChange& c) { return c.kind == DrawChangeKind::Changed; });
  ASSERT_NE(changed, report.changes.end());
  EXPECT_EQ(changed->draw.period, hongKong[5].period);
  ASSERT_TRUE(changed->before);
  EXPECT_EQ(changed->before->numbers, hongKong[5].numbers);
  DrawStore store(folder.path(), LotteryKind::HongKong);
  ExpectSameDraws(store.Read().draws, corrected);
  // The first run only added draws and made no backup, so this single backup comes from the
  // changed period.
  EXPECT_EQ(store.Backups().size(), 1u);
}

TEST_F(UpdateTest, AFailedOrPartialReadLeavesTheFileByteForByte) {
  ASSERT_FALSE(Update(LotteryKind::HongKong).failed());
  ASSERT_FALSE(Update(LotteryKind::Macau).failed());
  DrawStore hk(folder.path(), LotteryKind::HongKong);
  DrawStore mo(folder.path(), LotteryKind::Macau);
  const std::string hkBefore = test::ReadWholeFile(hk.File()), moBefore = test::ReadWholeFile(mo.File());

  // New draws arrive, but the second request of the read fails.
  hongKongSource.SetDraws(test::MadeUpHongKongHistory(test::Day("2024-06-01"), test::Day("2025-06-29")));
  // The fake counts requests across runs; +2 makes the second request of the next run fail.
  hongKongSource.AnswerFrom(hongKongSource.Requests() + 2, FakeAnswer::HttpError);
  DrawUpdateSettings settings = Settings();
  settings.today = test::Day("2025-06-30");  // three windows back to 92 days before the newest draw
  const DrawUpdateReport hkReport = Update(LotteryKind::HongKong, settings);
  EXPECT_TRUE(hkReport.failed());
  EXPECT_NE(hkReport.failure.find("HTTP 400"), std::string::npos) << hkReport.failure;
  // The read stops at the failing request, so the third window is never asked for.
  EXPECT_EQ(hkReport.requests, 2);
  EXPECT_TRUE(hkReport.changes.empty());

  // The second Macau request stalls mid-body; the failure names the time-out.
  macauSource.AnswerFrom(macauSource.Requests() + 2, FakeAnswer::StalledBody);
  const DrawUpdateReport moReport = Update(LotteryKind::Macau);
  EXPECT_TRUE(moReport.failed());
  EXPECT_NE(moReport.failure.find("超时"), std::string::npos) << moReport.failure;

  // A failed read changes neither file and makes no backup.
  EXPECT_EQ(test::ReadWholeFile(hk.File()), hkBefore);
  EXPECT_EQ(test::ReadWholeFile(mo.File()), moBefore);
  EXPECT_TRUE(hk.Backups().empty());
  EXPECT_TRUE(mo.Backups().empty());
}

TEST_F(UpdateTest, AFailedFirstReadMakesNoFile) {
  // The fresh fake's very first request answers with non-JSON, so no file is created, not even an
  // empty one.
  macauSource.AnswerFrom(1, FakeAnswer::NotJson);
  const DrawUpdateReport report = Update(LotteryKind::NewMacau);
  EXPECT_TRUE(report.failed());
  EXPECT_FALSE(std::filesystem::exists(DrawStore(folder.path(), LotteryKind::NewMacau).File()));
}

TEST_F(UpdateTest, RefusedDrawsAreNamedAndTheOthersMerged) {
  // Draws 2 and 4 break the number range and the special; Macau draw 1 repeats a number.
  hongKongSource.EditDraw(hongKong[2].period, [](nlohmann::json& d) { d["drawResult"]["drawnNo"][0] = 50; });
  hongKongSource.EditDraw(hongKong[4].period, [](nlohmann::json& d) { d["drawResult"].erase("xDrawnNo"); });
  macauSource.EditDraw(LotteryKind::Macau, macau[1].period,
                       [](nlohmann::json& d) { d["openCode"] = "01,01,02,03,04,05,06"; });

  const DrawUpdateReport hk = Update(LotteryKind::HongKong);
  ASSERT_FALSE(hk.failed()) << hk.failure;
  // Refusals keep the order the draws came in, and each starts with its period.
  EXPECT_EQ(hk.refused, (std::vector<std::string>{hongKong[2].period + "：号码 50 不在 1–49 之内",
                                                  hongKong[4].period + "：缺少特码"}));
  EXPECT_EQ(hk.added, hongKong.size() - 2);
  const DrawUpdateReport mo = Update(LotteryKind::Macau);
  ASSERT_EQ(mo.refused.size(), 1u);
  EXPECT_TRUE(mo.refused[0].starts_with(macau[1].period + "：号码 1")) << mo.refused[0];
  EXPECT_EQ(mo.added, macau.size() - 1);
  // A refused draw must not reach the file.
  const auto held = DrawStore(folder.path(), LotteryKind::HongKong).Read().draws;
  EXPECT_TRUE(std::none_of(held.begin(), held.end(),
                           [&](const FeedDraw& d) { return d.period == hongKong[2].period; }));
}

TEST_F(UpdateTest, ImportAndUpdateOfTheSamePeriodsWriteTheSameFile) {
  ASSERT_FALSE(Update(LotteryKind::HongKong).failed());
  test::TempFolder imported;
  DrawStore importer(imported.path(), LotteryKind::HongKong);
  // The import reads the file as the player gives it (oldest first, a BOM, CR LF).
  std::vector<FeedDraw> oldestFirst(hongKong.rbegin(), hongKong.rend());
  // The import side writes its text oldest first, with a byte-order mark.
  std::string text = "\xEF\xBB\xBF" + FormatDrawFile(oldestFirst);
  // Each '\n' moves one place right after "\r" is inserted before it, so at += 2 steps past it.
  // Without that, find would hit the same '\n' forever.
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
  const DrawFileCheck check = CheckDrawFileText(text);
  ASSERT_TRUE(check.ok());
  const StoreWrite write = importer.Merge(check.draws, BackupWhen::AnyChange);
  ASSERT_TRUE(write.failure.empty()) << write.failure;
  // Import and update of the same draws must produce identical bytes.
  EXPECT_EQ(test::ReadWholeFile(importer.File()),
            test::ReadWholeFile(DrawStore(folder.path(), LotteryKind::HongKong).File()));
  // And an update over the imported file finds nothing to do.
  DrawUpdateSettings settings = Settings();
  const DrawUpdateReport report = UpdateDrawFile(importer, LotteryKind::HongKong, settings);
  ASSERT_FALSE(report.failed()) << report.failure;
  EXPECT_TRUE(report.changes.empty());
}

TEST_F(UpdateTest, AStaleFileIsReadFrom92DaysBeforeItsNewestDraw) {
  std::vector<FeedDraw> stale;
  for (const FeedDraw& draw : hongKong) {
    // Dates are YYYY-MM-DD, so comparing the strings orders them as the calendar does.
    if (draw.date <= "2024-10-31") stale.push_back(draw);
  }
  hongKongSource.SetDraws(stale);
  ASSERT_FALSE(Update(LotteryKind::HongKong).failed());
  hongKongSource.SetDraws(hongKong);
  const DrawUpdateReport report = Update(LotteryKind::HongKong);
  ASSERT_FALSE(report.failed()) << report.failure;
  EXPECT_EQ(report.added, hongKong.size() - stale.size());
  const std::string newestStale = stale.front().date;
  // The expected start is the newest stale date minus kRereadDays. It is turned into compact form
  // by dropping the two dashes, at positions 4 and 7.
  const std::string start = FormatDrawDate(sys_days(*ParseDrawDate(newestStale)) - days(kRereadDays));
  EXPECT_EQ(hongKongSource.AskedRanges().back().first, start.substr(0, 4) + start.substr(5, 2) + start.substr(8, 2));
}

TEST_F(UpdateTest, ABrokenFileIsLeftAloneAndNothingIsAsked) {
  DrawStore store(folder.path(), LotteryKind::HongKong);
  std::ofstream(store.File(), std::ios::binary) << "period,date,n1,n2,n3,n4,n5,n6,special\n2025001,2025-01-02,1,2,3\n";
  const std::string before = test::ReadWholeFile(store.File());
  const DrawUpdateReport report = Update(LotteryKind::HongKong);
  EXPECT_TRUE(report.failed());
  EXPECT_NE(report.failure.find("第 2 行"), std::string::npos) << report.failure;
  // The file check fails before any request is sent.
  EXPECT_EQ(report.requests, 0);
  EXPECT_EQ(hongKongSource.Requests(), 0);
  EXPECT_EQ(test::ReadWholeFile(store.File()), before);
}

TEST(PublicSources, EachKindNamesItsSource) {
  EXPECT_EQ(PublicSourceOf(LotteryKind::HongKong).name, "官方数据");
  EXPECT_EQ(PublicSourceOf(LotteryKind::HongKong).address, "https://info.cld.hkjc.com/graphql/base/");
  EXPECT_EQ(PublicSourceOf(LotteryKind::Macau).name, "社区数据");
  EXPECT_EQ(PublicSourceOf(LotteryKind::NewMacau).address, "https://history.macaumarksix.com/history/macaujc2");
  const DrawUpdateSettings defaults;
  // Default settings resolve each kind to its public address.
  for (LotteryKind kind : kLotteryKinds) EXPECT_EQ(SourceAddress(defaults, kind), PublicSourceOf(kind).address);
}

}  // namespace
}  // namespace stellix

// stellix-feedd --follow against loopback fakes of the public sources: a
// fresh data folder fills from them, the served feeds and the status route
// follow the files at once, a new draw arrives by itself, a failing source
// leaves the file as it was and says so, and a draw file written by another
// program (an import) is served without a restart. The coming Hong Kong
// draw the source names is served in the status route and printed by
// `stellix-cli next`; a failed read serves none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "domain/Today.h"
#include "draws/DrawDate.h"
#include "draws/DrawFeeds.h"
#include "draws/DrawFile.h"
#include "draws/DrawStore.h"
#include "draws/SourceStatus.h"
#include "net/HttpFetch.h"
#include "draws/NextDraw.h"
#include "support/CliRun.h"
#include "support/WholeFile.h"
#include "support/FakeDrawSources.h"
#include "support/FeeddProcess.h"
#include "support/PollUntil.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using namespace std::chrono;

// Each test gets its own data folder, made-up histories ending shortly before today and loopback
// fakes serving them; StartServer launches the feed server for that test.
class FeedFollow : public ::testing::Test {
 protected:
  // Dates count back from today, so the histories stay current whenever the tests run: Hong Kong
  // covers 400 days up to two days ago, Macau 500 days and New Macau 30 days, both up to
  // yesterday, the two Macau histories differing in their last argument. The fakes are built from
  // the vectors, which works because the vectors are declared before the fakes.
  FeedFollow()
      : hongKongDraws_(test::MadeUpHongKongHistory(year_month_day(sys_days(LocalToday()) - days(400)),
                                                   year_month_day(sys_days(LocalToday()) - days(2)))),
        macauDraws_(test::MadeUpMacauHistory(year_month_day(sys_days(LocalToday()) - days(500)),
                                             year_month_day(sys_days(LocalToday()) - days(1)), 1)),
        newMacauDraws_(test::MadeUpMacauHistory(year_month_day(sys_days(LocalToday()) - days(30)),
                                                year_month_day(sys_days(LocalToday()) - days(1)), 2)),
        hongKong_(hongKongDraws_),
        macau_(macauDraws_, newMacauDraws_) {}

  // Follows the sources with no pause between source requests and a follow interval of 1, each
  // kind pointed at its loopback fake.
  std::unique_ptr<test::FeeddProcess> StartServer() {
    return std::make_unique<test::FeeddProcess>(std::vector<std::string>{
        "--data-dir", folder_.path().string(), "--follow", "--follow-every", "1", "--source-pause-ms", "0",
        "--hk-source", hongKong_.Address(), "--macau-source", macau_.Base(LotteryKind::Macau), "--new-macau-source",
        macau_.Base(LotteryKind::NewMacau)});
  }

  // Any transport failure or a non-200 answer gives no statuses; otherwise the result of parsing
  // the body is returned.
  static std::optional<std::vector<SourceStatus>> Statuses(const test::FeeddProcess& server) {
    FetchRequest request;
    request.url = server.Base() + std::string(kSourceStatusPath);
    request.timeoutSeconds = 5;
    const FetchResult result = Fetch(request);
    if (result.outcome != FetchOutcome::Completed || result.status != 200) return std::nullopt;
    return ParseSourceStatusJson(result.body);
  }

  // Waits until every kind's source has answered (or failed) at least `rounds` times after now.
  static bool AllAnswered(const test::FeeddProcess& server) {
    // Polls for up to 60 seconds until the status route lists three kinds and each has either an
    // update time or a failure text.
    return test::PollUntil(
        [&] {
          const auto statuses = Statuses(server);
          if (!statuses || statuses->size() != 3) return false;
          for (const SourceStatus& status : *statuses) {
            if (status.updated == 0 && status.failure.empty()) return false;
          }
          return true;
        },
        seconds(60));
  }

  // Reads the data folder's file directly, not through the server, so it shows what the follower
  // wrote.
  std::vector<FeedDraw> FileDraws(LotteryKind kind) const { return DrawStore(folder_.path(), kind).Read().draws; }

  test::TempFolder folder_;
  std::vector<FeedDraw> hongKongDraws_, macauDraws_, newMacauDraws_;
  test::FakeHongKongResults hongKong_;
  test::FakeMacauHistory macau_;
};

void ExpectSameDraws(const std::vector<FeedDraw>& got, const std::vector<FeedDraw>& want, const char* kind) {
  // An ASSERT here returns only from this helper; the calling test goes on with the size failure
  // recorded.
  ASSERT_EQ(got.size(), want.size()) << kind;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].period, want[i].period) << kind << " " << i;
    EXPECT_EQ(got[i].date, want[i].date) << kind << " " << i;
    EXPECT_EQ(got[i].numbers, want[i].numbers) << kind << " " << i;
  }
}

TEST_F(FeedFollow, FreshFolderFillsFromTheSourcesAndServesThem) {
  const auto server = StartServer();
  ASSERT_TRUE(server->ok());
  ASSERT_TRUE(AllAnswered(*server));

  ExpectSameDraws(FileDraws(LotteryKind::HongKong), hongKongDraws_, "hk");
  ExpectSameDraws(FileDraws(LotteryKind::Macau), macauDraws_, "macau");
  ExpectSameDraws(FileDraws(LotteryKind::NewMacau), newMacauDraws_, "new-macau");

  const auto statuses = Statuses(*server);
  ASSERT_TRUE(statuses);
  for (const SourceStatus& status : *statuses) {
    EXPECT_FALSE(status.sample);
    EXPECT_TRUE(status.following);
    EXPECT_TRUE(status.failure.empty()) << status.failure;
    EXPECT_GT(status.updated, 0);
    EXPECT_EQ(status.origin, status.kind == LotteryKind::HongKong ? "官方数据" : "社区数据");
  }
  // Status index 0 is Hong Kong; its newest period and special must be those of the history's
  // first draw.
  EXPECT_EQ((*statuses)[0].newest, hongKongDraws_.front().period);
  EXPECT_EQ((*statuses)[0].newestSpecial, hongKongDraws_.front().numbers[6]);

  // The Hong Kong feed serves the whole followed history, newest first.
  std::size_t served = 0;
  std::string first;
  // The sink counts the draws and keeps the period of the first one served.
  const FeedLoad load = LoadHongKongDraws(server->Base(), 0, NetworkFeedReaders().hongKong,
                                          [&](std::string_view period, std::string_view) {
                                            if (served++ == 0) first = std::string(period);
                                          });
  EXPECT_FALSE(load.failed()) << load.failure;
  EXPECT_EQ(served, hongKongDraws_.size());
  EXPECT_EQ(first, hongKongDraws_.front().period);
}

TEST_F(FeedFollow, NewDrawArrivesAndFailingSourceLeavesTheFile) {
  const auto server = StartServer();
  ASSERT_TRUE(server->ok());
  ASSERT_TRUE(AllAnswered(*server));

  // A new Hong Kong draw at the source reaches the file and the status.
  std::vector<FeedDraw> more = hongKongDraws_;
  FeedDraw next = more.front();
  // The period is read as a number and raised by one, e.g. 2025134 becomes 2025135; the new draw
  // goes to the front so the list stays newest first.
  next.period = std::to_string(std::stoi(next.period) + 1);
  next.date = FormatDrawDate(year_month_day(sys_days(LocalToday()) - days(1)));
  more.insert(more.begin(), next);
  hongKong_.SetDraws(more);
  // Polls the status route until the follower has picked up the new period.
  EXPECT_TRUE(test::PollUntil(
      [&] {
        const auto statuses = Statuses(*server);
        return statuses && (*statuses)[0].newest == next.period;
      },
      seconds(30)));
  ExpectSameDraws(FileDraws(LotteryKind::HongKong), more, "hk with the new draw");

  // A Macau source that fails from now on: the file stays byte for byte and
  // the status names the failure.
  const std::string before = test::ReadWholeFile(folder_.path() / "macau-draws.csv");
  // From the next request on, the Macau fake answers with an HTTP error; requests already made
  // keep their answers.
  macau_.AnswerFrom(macau_.Requests() + 1, test::FakeAnswer::HttpError);
  EXPECT_TRUE(test::PollUntil(
      [&] {
        const auto statuses = Statuses(*server);
        // Status index 1 is Macau.
        return statuses && !(*statuses)[1].failure.empty();
      },
      seconds(30)));
  EXPECT_EQ(test::ReadWholeFile(folder_.path() / "macau-draws.csv"), before);
  const auto statuses = Statuses(*server);
  ASSERT_TRUE(statuses);
  // The draw count stays that of the original history.
  EXPECT_EQ((*statuses)[1].draws, macauDraws_.size());
  EXPECT_NE(SourceStatusText((*statuses)[1], system_clock::now()).find("更新失败"), std::string::npos);
}

TEST_F(FeedFollow, TheComingDrawIsServedAndPrintedAndAFailedReadServesNone) {
  // The coming draw is one period after the newest and dated two days ahead; it is added before
  // the server starts so that the first read can see it.
  const std::string coming = std::to_string(std::stoi(hongKongDraws_.front().period) + 1);
  const std::string comingDate = FormatDrawDate(year_month_day(sys_days(LocalToday()) + days(2)));
  hongKong_.AddComingDraw(coming, comingDate);
  const auto server = StartServer();
  ASSERT_TRUE(server->ok());
  ASSERT_TRUE(test::PollUntil(
      [&] {
        const auto statuses = Statuses(*server);
        return statuses && (*statuses)[0].nextPeriod == coming;
      },
      seconds(60)));

  // Runs the next command against this server, expects exit status 0 and parses standard output as
  // one JSON object.
  const auto next = [&](const char* lottery) {
    const test::CliResult run = test::RunCli({"next", "--lottery", lottery, "--server", server->Base()});
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
  };
  const FeedDraw& newest = hongKongDraws_.front();
  const nlohmann::json hk = next("hk");
  EXPECT_EQ(hk["lottery"], "hk");
  EXPECT_EQ(hk["sample"], false);
  EXPECT_EQ(hk["newest"]["period"], newest.period);
  EXPECT_EQ(hk["newest"]["date"], newest.date);
  EXPECT_EQ(hk["newest"]["weekday"], ChineseWeekday(*ParseDrawDate(newest.date)));
  EXPECT_EQ(hk["newest"]["special"], newest.numbers[6]);
  const std::optional<DrawFacts> facts = DrawFactsOf(newest.period, newest.date, newest.numbers[6]);
  ASSERT_TRUE(facts);
  EXPECT_EQ(hk["newest"]["zodiac"], facts->zodiac);
  EXPECT_EQ(hk["newest"]["colour"], facts->colour);
  EXPECT_EQ(hk["next"]["period"], coming);
  EXPECT_EQ(hk["next"]["date"], comingDate);
  EXPECT_EQ(hk["next"]["weekday"], ChineseWeekday(*ParseDrawDate(comingDate)));
  // The Hong Kong coming draw carries a closing time on its date and no draw time.
  EXPECT_EQ(hk["next"]["close"], comingDate + " 21:15");
  EXPECT_TRUE(hk["next"]["draw_time"].is_null());

  // The Macau kinds' next draw is their evening after the newest draw.
  const nlohmann::json macau = next("macau");
  EXPECT_EQ(macau["newest"]["period"], macauDraws_.front().period);
  // The Macau kinds get no coming period; the dates are compared as text, which orders fixed-width
  // dates such as 2025-12-28 correctly.
  EXPECT_TRUE(macau["next"]["period"].is_null());
  EXPECT_GT(macau["next"]["date"].get<std::string>(), macauDraws_.front().date);
  EXPECT_EQ(macau["next"]["draw_time"], "22:32");
  EXPECT_TRUE(macau["next"]["close"].is_null());

  // A source that fails: the coming draw is no longer served, the newest
  // draw still is.
  hongKong_.AnswerFrom(hongKong_.Requests() + 1, test::FakeAnswer::ErrorList);
  ASSERT_TRUE(test::PollUntil(
      [&] {
        const auto statuses = Statuses(*server);
        return statuses && (*statuses)[0].nextPeriod.empty();
      },
      seconds(30)));
  const nlohmann::json failed = next("hk");
  EXPECT_EQ(failed["newest"]["period"], newest.period);
  EXPECT_TRUE(failed["next"].is_null()) << failed.dump();
}

TEST(NextCli, AServerWithoutStatusIsAFailure) {
  // Nothing is expected to answer on loopback port 9; a missing status gives exit 1 with the cause
  // named, while an unknown lottery name is an argument error with exit 2.
  const test::CliResult run = test::RunCli({"next", "--lottery", "hk", "--server", "http://127.0.0.1:9"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no source status"), std::string::npos) << run.err;
  EXPECT_EQ(test::RunCli({"next", "--lottery", "mars", "--server", "http://127.0.0.1:9"}).status, 2);
}

TEST(FeedServedFiles, FileWrittenByAnotherProgramIsServedWithoutRestart) {
  test::TempFolder folder;
  // Without --follow and with an empty folder, the server serves sample data, so the first served
  // period is not empty.
  const test::FeeddProcess server({"--data-dir", folder.path().string()});
  ASSERT_TRUE(server.ok());
  // Returns the first period the Hong Kong feed serves, which is its newest.
  auto newestServed = [&] {
    std::string first;
    LoadHongKongDraws(server.Base(), 0, NetworkFeedReaders().hongKong, [&](std::string_view period, std::string_view) {
      if (first.empty()) first = std::string(period);
    });
    return first;
  };
  const std::string sampleNewest = newestServed();
  EXPECT_FALSE(sampleNewest.empty());

  DrawStore store(folder.path(), LotteryKind::HongKong);
  // Writes one 1999 draw into the folder's Hong Kong file through the store, as another program
  // would; the running server must then serve it as the newest draw.
  const StoreWrite written =
      store.Merge({FeedDraw{"1999001", "1999-01-02", {1, 2, 3, 4, 5, 6, 7}}}, BackupWhen::AnyChange);
  ASSERT_TRUE(written.written) << written.failure;
  EXPECT_EQ(newestServed(), "1999001");
}

}  // namespace
}  // namespace stellix

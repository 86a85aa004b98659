// The Macau history pages: the parser of a year's answer and the readers of
// years and of the whole history against the loopback fake.
#include "draws/MacauHistory.h"

#include <gtest/gtest.h>

#include "draws/DrawDate.h"
#include "support/FakeDrawSources.h"

namespace stellix {
namespace {

using std::chrono::year_month_day;
using test::FakeAnswer;
using test::FakeMacauHistory;

// The two kinds differ only in the path segment before the year, macaujc against macaujc2, and the
// year follows "/y/".
TEST(MacauYear, AddressesOfBothKinds) {
  EXPECT_EQ(MacauYearUrl(MacauHistoryBase(LotteryKind::Macau), 2025),
            "https://history.macaumarksix.com/history/macaujc/y/2025");
  EXPECT_EQ(MacauYearUrl(MacauHistoryBase(LotteryKind::NewMacau), 2024),
            "https://history.macaumarksix.com/history/macaujc2/y/2024");
}

// Only the first ten characters of openTime are kept as the date. Zero-padded numbers such as "01"
// come back as the integer 1, and a field the parser does not use, such as "wave", is ignored.
TEST(MacauYear, ReadsEveryDrawOfTheList) {
  const SourceRead read = ParseMacauYear(
      R"({"data":[{"expect":"2025123","openCode":"01,02,03,04,05,06,49","openTime":"2025-05-03 21:32:32",)"
      R"("wave":"red"},{"expect":"2025122","openCode":"7,8,9,10,11,12,13","openTime":"2025-05-02 21:32:32"}]})");
  ASSERT_FALSE(read.failed()) << read.failure;
  ASSERT_EQ(read.draws.size(), 2u);
  EXPECT_EQ(read.draws[0].period, "2025123");
  EXPECT_EQ(read.draws[0].date, "2025-05-03");
  EXPECT_EQ(read.draws[0].numbers, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 49}));
  EXPECT_EQ(read.draws[1].numbers[6], 13);
}

// Each broken item is refused by itself, and the refusal text starts with its period and a
// full-width colon. An item with no expect has no period to name, so its refusal only says so. A
// number above 49, a repeated number, six or eight numbers, a non-digit number, an openTime
// without a date and an eight-digit period are each refused.
TEST(MacauYear, BrokenDrawsAreRefusedByNameAndTheOthersKept) {
  struct Case {
    const char* item;
    const char* refusal;  // a piece of it
  };
  const Case cases[] = {
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06,50","openTime":"2025-05-03 21:32:32"})",
       "2025123：号码 50"},
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06,01","openTime":"2025-05-03 21:32:32"})", "2025123：号码 1"},
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06","openTime":"2025-05-03 21:32:32"})", "2025123：开奖号码"},
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06,07,08","openTime":"2025-05-03"})", "2025123：开奖号码"},
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06,x7","openTime":"2025-05-03"})", "2025123：开奖号码"},
      {R"({"expect":"2025123","openCode":"01,02,03,04,05,06,07","openTime":"2025"})", "2025123：缺少开奖日期"},
      {R"({"expect":"20251234","openCode":"01,02,03,04,05,06,07","openTime":"2025-05-03"})", "20251234："},
      {R"({"openCode":"01,02,03,04,05,06,07","openTime":"2025-05-03"})", "没有期号"},
  };
  // The broken item comes first, so the good one surviving behind it shows that parsing goes on
  // past a refusal.
  for (const Case& c : cases) {
    const SourceRead read = ParseMacauYear(std::string(R"({"data":[)") + c.item +
                                           R"(,{"expect":"2025122","openCode":"07,08,09,10,11,12,13",)"
                                           R"("openTime":"2025-05-02 21:32:32"}]})");
    ASSERT_FALSE(read.failed()) << c.item << ": " << read.failure;
    ASSERT_EQ(read.refused.size(), 1u) << c.item;
    EXPECT_NE(read.refused[0].find(c.refusal), std::string::npos) << read.refused[0];
    ASSERT_EQ(read.draws.size(), 1u) << c.item;
    EXPECT_EQ(read.draws[0].period, "2025122");
  }
}

// An empty list or a null data field is a year without draws, not a failure. An empty body,
// non-JSON, data as an object, no data at all, non-object items and cut-off JSON all fail with no
// draws.
TEST(MacauYear, EmptyYearsAndOtherShapes) {
  for (const char* empty : {R"({"data":[]})", R"({"code":1,"data":null})"}) {
    const SourceRead read = ParseMacauYear(empty);
    EXPECT_FALSE(read.failed()) << empty;
    EXPECT_TRUE(read.draws.empty());
  }
  for (const char* broken : {"", "<html>502</html>", R"({"data":{}})", R"({"code":1})", R"({"data":["x"]})",
                             R"({"data":[{"expect":"2025123")"}) {
    const SourceRead read = ParseMacauYear(broken);
    EXPECT_TRUE(read.failed()) << broken;
    EXPECT_TRUE(read.draws.empty());
  }
}

// Two made-up histories that begin in different years, 2022 and 2024, and both end on 2025-03-10.
// The one fake serves both kinds and records every year it is asked for.
struct MacauReaderTest : testing::Test {
  std::vector<FeedDraw> macau = test::MadeUpMacauHistory(test::Day("2022-07-01"), test::Day("2025-03-10"), 1);
  std::vector<FeedDraw> newMacau = test::MadeUpMacauHistory(test::Day("2024-02-10"), test::Day("2025-03-10"), 2);
  FakeMacauHistory fake{macau, newMacau};
};

// The walk starts at the given year and goes one year down per request until a year answers with
// an empty list.
TEST_F(MacauReaderTest, WholeHistoryWalksDownToTheFirstEmptyYear) {
  for (const auto& [kind, expected] :
       {std::pair{LotteryKind::Macau, macau}, std::pair{LotteryKind::NewMacau, newMacau}}) {
    std::vector<SourceProgress> reported;
    const SourceRead read = ReadMacauHistory(fake.Base(kind), 2025, test::QuickSourceSettings(), {},
                                             [&](const SourceProgress& p) { reported.push_back(p); });
    ASSERT_FALSE(read.failed()) << read.failure;
    ASSERT_EQ(read.draws.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(read.draws[i].period, expected[i].period);
      EXPECT_EQ(read.draws[i].date, expected[i].date);
      EXPECT_EQ(read.draws[i].numbers, expected[i].numbers);
    }
    // The years with draws and the empty year that ends the walk.
    const int firstYear = static_cast<int>(ParseDrawDate(expected.back().date)->year());
    EXPECT_EQ(read.requests, 2025 - firstYear + 2);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().done, read.requests);
    EXPECT_EQ(reported.back().planned, 0);  // not known in advance
  }
  // The asked years follow the request order per kind, and each walk stops at its first empty
  // year.
  EXPECT_EQ(fake.AskedYears(),
            (std::vector<std::string>{"macaujc/2025", "macaujc/2024", "macaujc/2023", "macaujc/2022", "macaujc/2021",
                                      "macaujc2/2025", "macaujc2/2024", "macaujc2/2023"}));
}

// Starting from 2026, the empty 2026 is passed over. The requests are 2026, 2025, 2024 and the
// empty 2023 that ends the walk: 4 in all.
TEST_F(MacauReaderTest, AnEmptyCurrentYearDoesNotEndTheWalk) {
  // On New Year's Day there is no draw of the year yet.
  const SourceRead read = ReadMacauHistory(fake.Base(LotteryKind::NewMacau), 2026, test::QuickSourceSettings());
  ASSERT_FALSE(read.failed()) << read.failure;
  EXPECT_EQ(read.draws.size(), newMacau.size());
  EXPECT_EQ(read.requests, 4);
}

// Both bounds are inclusive and newest first: the first draw is the newest of 2025 and the last is
// the first of 2024.
TEST_F(MacauReaderTest, YearsReadsExactlyTheYearsAsked) {
  const SourceRead read = ReadMacauYears(fake.Base(LotteryKind::Macau), 2024, 2025, test::QuickSourceSettings());
  ASSERT_FALSE(read.failed()) << read.failure;
  EXPECT_EQ(read.requests, 2);
  EXPECT_EQ(read.draws.front().period, macau.front().period);
  EXPECT_EQ(read.draws.back().period, "2024001");
}

TEST_F(MacauReaderTest, AnyFailedYearFailsTheWholeRead) {
  struct Case {
    FakeAnswer answer;
    const char* named;
  };
  const Case cases[] = {
      {FakeAnswer::HttpError, "HTTP 500"},
      {FakeAnswer::NotJson, "JSON"},
      {FakeAnswer::StalledBody, "超时"},
      {FakeAnswer::EndlessBody, "超过"},
  };
  SourceSettings settings = test::QuickSourceSettings();
  // Long enough for a good answer under ThreadSanitizer on a busy machine;
  // the stalled body waits far longer.
  settings.timeoutSeconds = 3;
  settings.maxBodyBytes = 256 * 1024;  // an endless body passes it long before the time-out
  for (const Case& c : cases) {
    FakeMacauHistory failing(macau, newMacau);
    // The second request, the year 2024, gets the bad answer. The read stops there with 2 requests
    // and names that year's address in its failure.
    failing.AnswerFrom(2, c.answer);
    const SourceRead read = ReadMacauHistory(failing.Base(LotteryKind::Macau), 2025, settings);
    EXPECT_TRUE(read.failed()) << c.named;
    EXPECT_NE(read.failure.find(c.named), std::string::npos) << read.failure;
    EXPECT_NE(read.failure.find("/y/2024"), std::string::npos) << read.failure;
    EXPECT_EQ(read.requests, 2);
  }
}

}  // namespace
}  // namespace stellix

namespace stellix {
namespace {

// A site that has no page for the years before its first draws: the walk
// back through the history ends there instead of failing; a missing page
// for the current year is still a failure.
TEST(MacauHistory, AMissingPageBeforeTheFirstYearEndsTheFullRead) {
  // The site answers 2026 and 2025 with one draw each and 404 for any other year.
  test::LocalHttpServer site;
  site.server().Get(R"(/history/macaujc/y/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const std::string year = request.matches[1];
    if (year == "2026" || year == "2025") {
      response.set_content(R"({"data":[{"expect":")" + year + R"(001","openCode":"01,02,03,04,05,06,07","openTime":")" +
                               year + R"(-01-01 21:32:32"}]})",
                           "application/json");
    } else {
      response.status = 404;
    }
  });
  site.Start();
  // From 2026 the requests are 2026, 2025 and the 404 for 2024, which ends the walk without
  // failing. From 2027 the 404 comes on the current year, so that read fails.
  const SourceRead read = ReadMacauHistory(site.Base() + "/history/macaujc", 2026, test::QuickSourceSettings());
  EXPECT_FALSE(read.failed()) << read.failure;
  ASSERT_EQ(read.draws.size(), 2u);
  EXPECT_EQ(read.requests, 3);
  EXPECT_TRUE(ReadMacauHistory(site.Base() + "/history/macaujc", 2027, test::QuickSourceSettings()).failed());
}

}  // namespace
}  // namespace stellix

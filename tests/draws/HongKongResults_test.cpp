// The official Hong Kong results source: its request, its windows, the parser
// of its answers and the windowed reader against the loopback fake.
#include "draws/HongKongResults.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <stop_token>

#include "draws/DrawDate.h"
#include "support/FakeDrawSources.h"

namespace stellix {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;
using test::FakeAnswer;
using test::FakeHongKongResults;

TEST(HongKongRequest, BodyCarriesTheWhitelistedQueryAndTheCompactDates) {
  // The prefix pins the field order and the compact yyyymmdd dates. The query must equal the
  // whitelisted text exactly, because the fake refuses any other.
  const std::string body = MarksixResultRequestBody({test::Day("2025-01-01"), test::Day("2025-04-02")});
  EXPECT_TRUE(body.starts_with(
      R"({"operationName":"marksixResult","variables":{"lastNDraw":null,"startDate":"20250101",)"
      R"("endDate":"20250402","drawType":"All"},"query":"fragment lotteryDrawsFragment on LotteryDraw {\n  id\n)"))
      << body;
  EXPECT_EQ(nlohmann::json::parse(body)["query"], test::WhitelistedMarksixResultQuery());
  // Each header line ends in CR LF, the last one included.
  EXPECT_EQ(MarksixResultHeaders(),
            "Content-Type: application/json\r\nAccept: application/json\r\nOrigin: https://bet.hkjc.com\r\n"
            "Referer: https://bet.hkjc.com/\r\n");
}

TEST(HongKongWindows, CoverTheRangeBackwardsInWindowsOfAtMost92Days) {
  struct Case {
    const char* start;
    const char* end;
    std::size_t windows;
  };
  // A single day gives 1 window. 92 days inclusive gives 1, and one day more gives 2. A start
  // after the end gives none.
  const Case cases[] = {
      {"2025-03-01", "2025-03-01", 1}, {"2025-01-01", "2025-04-02", 1},  // exactly 92 days
      {"2024-12-31", "2025-04-02", 2}, {"1993-01-05", "2025-12-31", 131}, {"2025-03-02", "2025-03-01", 0},
  };
  for (const Case& c : cases) {
    const auto windows = HongKongWindows(test::Day(c.start), test::Day(c.end));
    ASSERT_EQ(windows.size(), c.windows) << c.start << ".." << c.end;
    if (windows.empty()) continue;
    EXPECT_EQ(windows.front().end, test::Day(c.end));
    EXPECT_EQ(windows.back().start, test::Day(c.start));
    for (std::size_t i = 0; i < windows.size(); ++i) {
      // Both ends are inclusive, hence the +1 when counting a window's days.
      EXPECT_LE((sys_days(windows[i].end) - sys_days(windows[i].start)).count() + 1, kHongKongWindowDays);
      if (i > 0) {
        // Windows run backwards. Each one ends the day before the previous one starts, with no gap
        // or overlap.
        EXPECT_EQ(sys_days(windows[i].end) + days(1), sys_days(windows[i - 1].start));
      }
    }
  }
}

// An answer as the service writes it, built from the fake's draw objects.
std::string AnswerOf(const std::vector<nlohmann::json>& draws) {
  // The draw objects are wrapped under data.lotteryDraws, the place the parser reads them from.
  return nlohmann::json{{"data", {{"lotteryDraws", draws}}}}.dump();
}

TEST(HongKongAnswer, DrawnResultsOnlyPeriodFromYearAndNumberNeverFromId) {
  // A draw not yet drawn (status Defined, null results) is dropped silently, not refused.
  nlohmann::json coming = FakeHongKongResults::DrawJson({"2025135", "2025-12-30", {}}, "Defined");
  coming["drawResult"] = {{"drawnNo", nullptr}, {"xDrawnNo", nullptr}};
  // The id of 2025001 is "20251N", with no zero padding, so the period must come from the year and
  // the three-digit number.
  const SourceRead read = ParseHongKongResults(AnswerOf({
      coming, FakeHongKongResults::DrawJson({"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}}),  // id "2025134N"
      FakeHongKongResults::DrawJson({"2025001", "2025-01-02", {1, 2, 3, 4, 5, 6, 7}}),                // id "20251N"
      FakeHongKongResults::DrawJson({"2024001", "2024-01-02", {8, 9, 10, 11, 12, 13, 14}}),           // id "2024001N"
  }));
  ASSERT_FALSE(read.failed()) << read.failure;
  EXPECT_TRUE(read.refused.empty());
  ASSERT_EQ(read.draws.size(), 3u);
  EXPECT_EQ(read.draws[0].period, "2025134");
  EXPECT_EQ(read.draws[0].date, "2025-12-28");
  EXPECT_EQ(read.draws[0].numbers, (std::array<int, 7>{7, 10, 11, 19, 25, 30, 45}));
  EXPECT_EQ(read.draws[1].period, "2025001");
  EXPECT_EQ(read.draws[2].period, "2024001");
}

TEST(HongKongAnswer, BrokenDrawsAreRefusedByNameAndTheOthersKept) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> breakIt;
    const char* named;  // a piece of the refusal
  };
  // Each case breaks one thing in the first draw. The named piece is checked within the refusal;
  // the bad-date case names nothing, so any refusal text passes.
  const Case cases[] = {
      {"fifty", [](nlohmann::json& d) { d["drawResult"]["drawnNo"][2] = 50; }, "50"},
      {"repeated", [](nlohmann::json& d) { d["drawResult"]["xDrawnNo"] = d["drawResult"]["drawnNo"][0]; }, "两次"},
      {"no special", [](nlohmann::json& d) { d["drawResult"].erase("xDrawnNo"); }, "特码"},
      {"null special", [](nlohmann::json& d) { d["drawResult"]["xDrawnNo"] = nullptr; }, "特码"},
      {"five drawn", [](nlohmann::json& d) { d["drawResult"]["drawnNo"].erase(5); }, "6"},
      {"text number", [](nlohmann::json& d) { d["drawResult"]["drawnNo"][0] = "7"; }, "整数"},
      {"no result", [](nlohmann::json& d) { d.erase("drawResult"); }, "号码"},
      {"bad date", [](nlohmann::json& d) { d["drawDate"] = "2025-02-30+08:00"; }, ""},
  };
  for (const Case& c : cases) {
    nlohmann::json broken = FakeHongKongResults::DrawJson({"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}});
    c.breakIt(broken);
    const SourceRead read = ParseHongKongResults(AnswerOf({
        broken,
        FakeHongKongResults::DrawJson({"2025133", "2025-12-25", {1, 2, 4, 30, 41, 43, 13}}),
    }));
    // Broken draws are refused one by one; they never fail the whole answer.
    ASSERT_FALSE(read.failed()) << c.name << ": " << read.failure;
    ASSERT_EQ(read.refused.size(), 1u) << c.name;
    EXPECT_TRUE(read.refused[0].starts_with("2025134：")) << c.name << ": " << read.refused[0];
    EXPECT_NE(read.refused[0].find(c.named), std::string::npos) << c.name << ": " << read.refused[0];
    ASSERT_EQ(read.draws.size(), 1u) << c.name;
    EXPECT_EQ(read.draws[0].period, "2025133");
  }
}

TEST(HongKongAnswer, ErrorListsAndOtherShapesAreFailures) {
  struct Case {
    const char* body;
    const char* named;
  };
  // An error list fails the read, and several messages are joined with "；". A non-JSON body, a
  // null list, non-object items, a truncated body and a top-level array all fail and name JSON.
  const Case cases[] = {
      {R"({"errors":[{"message":"WHITELIST_ERROR","extensions":{}}]})", "WHITELIST_ERROR"},
      {R"({"errors":[{"message":"A"},{"message":"B"}],"data":null})", "A；B"},
      {"<html>blocked</html>", "JSON"},
      {R"({"data":{"lotteryDraws":null}})", "JSON"},
      {R"({"data":{"lotteryDraws":[1,2]}})", "JSON"},
      {R"({"data":{"lotteryDraws":[{"status":"Result","drawResult":)", "JSON"},  // cut short
      {R"([])", "JSON"},
  };
  for (const Case& c : cases) {
    const SourceRead read = ParseHongKongResults(c.body);
    EXPECT_TRUE(read.failed()) << c.body;
    EXPECT_NE(read.failure.find(c.named), std::string::npos) << c.body << ": " << read.failure;
    EXPECT_TRUE(read.draws.empty());
  }
  // An empty list is a valid answer with no draws.
  const SourceRead empty = ParseHongKongResults(R"({"data":{"lotteryDraws":[]}})");
  EXPECT_FALSE(empty.failed());
  EXPECT_TRUE(empty.draws.empty());
}

// A made-up history across the 2020 pause and two new years.
std::vector<FeedDraw> History() {
  // The range spans a pause with no draws, so some windows answer empty lists.
  return test::MadeUpHongKongHistory(test::Day("2019-06-01"), test::Day("2021-03-31"));
}

TEST(HongKongReader, ReadsEveryWindowAndGivesTheWholeHistoryNewestFirst) {
  FakeHongKongResults fake(History());
  std::vector<SourceProgress> reported;
  const SourceRead read = ReadHongKongResults(fake.Address(), test::Day("2019-06-01"), test::Day("2021-03-31"),
                                              test::QuickSourceSettings(), {},
                                              [&](const SourceProgress& p) { reported.push_back(p); });
  ASSERT_FALSE(read.failed()) << read.failure;
  EXPECT_TRUE(read.refused.empty());
  const auto windows = HongKongWindows(test::Day("2019-06-01"), test::Day("2021-03-31"));
  // Exactly one request goes out per window.
  EXPECT_EQ(read.requests, static_cast<int>(windows.size()));
  EXPECT_EQ(fake.Requests(), read.requests);
  // The fake answers a window wider than 92 days with an empty list, so
  // the whole history coming back shows every window was one it answers;
  // the windows inside the 2020 pause answer empty lists and are no failure.
  const std::vector<FeedDraw> expected = History();
  ASSERT_EQ(read.draws.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read.draws[i].period, expected[i].period);
    EXPECT_EQ(read.draws[i].date, expected[i].date);
    EXPECT_EQ(read.draws[i].numbers, expected[i].numbers);
  }
  // Progress is reported once per window, and the last report has done equal to planned.
  ASSERT_EQ(reported.size(), windows.size());
  EXPECT_EQ(reported.back().done, static_cast<int>(windows.size()));
  EXPECT_EQ(reported.back().planned, static_cast<int>(windows.size()));
}

TEST(HongKongReader, PausesBetweenRequests) {
  FakeHongKongResults fake(History());
  SourceSettings settings = test::QuickSourceSettings();
  settings.pause = std::chrono::milliseconds(40);
  const SourceRead read =
      ReadHongKongResults(fake.Address(), test::Day("2020-10-01"), test::Day("2021-03-31"), settings);
  ASSERT_FALSE(read.failed()) << read.failure;
  const auto arrivals = fake.Arrivals();
  ASSERT_EQ(arrivals.size(), 2u);
  // The second request waits at least the configured pause after the first.
  EXPECT_GE(arrivals[1] - arrivals[0], settings.pause);
}

TEST(HongKongReader, FakeServiceRefusesAnyOtherQueryText) {
  FakeHongKongResults fake(History());
  // The client's base is the address cut before "/graphql"; the path is posted separately.
  httplib::Client client(fake.Address().substr(0, fake.Address().find("/graphql")));
  nlohmann::json body =
      nlohmann::json::parse(MarksixResultRequestBody({test::Day("2021-01-01"), test::Day("2021-01-31")}));
  // One added space is enough for the fake to answer with a whitelist error, so the query text is
  // compared exactly.
  body["query"] = body["query"].get<std::string>() + " ";
  httplib::Headers headers = {{"Origin", "https://bet.hkjc.com"}, {"Referer", "https://bet.hkjc.com/"}};
  const auto answer = client.Post("/graphql/base/", headers, body.dump(), "application/json");
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->body.find("WHITELIST_ERROR"), std::string::npos);
}

TEST(HongKongReader, AnyFailedWindowFailsTheWholeRead) {
  struct Case {
    FakeAnswer answer;
    const char* named;
  };
  const Case cases[] = {
      {FakeAnswer::HttpError, "HTTP 400"}, {FakeAnswer::ErrorList, "INTERNAL_ERROR"}, {FakeAnswer::NotJson, "JSON"},
      {FakeAnswer::StalledBody, "超时"},   {FakeAnswer::EndlessBody, "超过"},
  };
  for (const Case& c : cases) {
    FakeHongKongResults fake(History());
    // The first window answers and the second does not; the whole read fails after two requests
    // and names the address.
    fake.AnswerFrom(2, c.answer);  // the first window answers, the second does not
    SourceSettings settings = test::QuickSourceSettings();
    // Long enough for a good answer under ThreadSanitizer on a busy machine;
    // the stalled body waits far longer.
    settings.timeoutSeconds = 3;
    // At 256 KiB, an endless body hits the size limit well before the 3 s time-out, so the failure
    // names the limit, not the time.
    settings.maxBodyBytes = 256 * 1024;  // an endless body passes it long before the time-out
    const SourceRead read =
        ReadHongKongResults(fake.Address(), test::Day("2020-10-01"), test::Day("2021-03-31"), settings);
    EXPECT_TRUE(read.failed()) << c.named;
    EXPECT_NE(read.failure.find(c.named), std::string::npos) << read.failure;
    EXPECT_NE(read.failure.find(fake.Address()), std::string::npos) << read.failure;
    EXPECT_EQ(read.requests, 2);
  }
}

TEST(HongKongReader, StopsAtOnceWhenCancelledDuringAPause) {
  FakeHongKongResults fake(History());
  SourceSettings settings = test::QuickSourceSettings();
  // The hour-long pause stands for a wait that the stop must cut short; if the pause ignored the
  // token, the call would sit for the hour.
  settings.pause = std::chrono::hours(1);
  std::stop_source stop;
  const SourceRead read = ReadHongKongResults(fake.Address(), test::Day("2019-06-01"), test::Day("2021-03-31"),
                                              settings, stop.get_token(),
                                              [&](const SourceProgress&) { stop.request_stop(); });
  EXPECT_TRUE(read.failed());
  EXPECT_NE(read.failure.find("已取消"), std::string::npos) << read.failure;
  // Only the first window's request was sent before the cancellation.
  EXPECT_EQ(fake.Requests(), 1);
}

}  // namespace
}  // namespace stellix

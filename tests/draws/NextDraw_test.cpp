// The next draw: the Hong Kong source's coming draw read from answers of
// the loopback fake (drawn, coming, missing, malformed), the evening times
// of the Macau kinds across midnight and month ends, the newest draw's
// zodiac by its lunar year, the draw line's words and the coming draw in
// the status route's JSON.
#include "draws/NextDraw.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "draws/HongKongResults.h"
#include "support/FakeDrawSources.h"

namespace stellix {
namespace {

using std::chrono::system_clock;
using test::FakeAnswer;
using test::FakeHongKongResults;

// Drawn Hong Kong history between 2026-10-01 and 2026-12-12, which the fake serves and the tests
// compare against.
std::vector<FeedDraw> History() {
  return test::MadeUpHongKongHistory(test::Day("2026-10-01"), test::Day("2026-12-12"));
}

// The fake's answer to the program's own marksixDraw request, as sent.
std::string RecordedAnswer(FakeHongKongResults& fake) {
  // The client's base is the fake's address cut before "/graphql". The body is posted to
  // "/graphql/base/" with the Origin and Referer headers. No answer at all gives an empty text.
  httplib::Client client(fake.Address().substr(0, fake.Address().find("/graphql")));
  httplib::Headers headers = {{"Origin", "https://bet.hkjc.com"}, {"Referer", "https://bet.hkjc.com/"}};
  const auto answer = client.Post("/graphql/base/", headers, MarksixDrawRequestBody(), "application/json");
  if (!answer) return {};
  EXPECT_EQ(answer->status, 200) << answer->body;
  return answer->body;
}

// The body must carry the operation name, an empty variables object and exactly the whitelisted
// query text. The second check compares the leading fragment of both queries.
TEST(MarksixDraw, RequestCarriesTheWhitelistedTextAndNoVariables) {
  const nlohmann::json body = nlohmann::json::parse(MarksixDrawRequestBody());
  EXPECT_EQ(body["operationName"], "marksixDraw");
  EXPECT_EQ(body["variables"], nlohmann::json::object());
  EXPECT_EQ(body["query"], test::WhitelistedMarksixDrawQuery());
  // One fragment text for both operations.
  EXPECT_EQ(MarksixDrawQuery().substr(0, kLotteryDrawsFragment.size()),
            MarksixResultQuery().substr(0, kLotteryDrawsFragment.size()));
}

// 2026137 is added before 2026136, yet the coming draw is 2026136 on 12-15. This shows the
// earliest undrawn draw is chosen, not the first one listed. The drawn draws follow in the made-up
// history's order.
TEST(MarksixDraw, RecordedAnswerGivesTheComingDrawAndTheNewestDrawnOnes) {
  FakeHongKongResults fake(History());
  fake.AddComingDraw("2026137", "2026-12-17");  // listed too: the earliest one not drawn is the coming one
  fake.AddComingDraw("2026136", "2026-12-15");
  const std::string recorded = RecordedAnswer(fake);
  ASSERT_NE(recorded.find("timeOffset"), std::string::npos) << recorded;
  const MarksixDrawRead read = ParseMarksixDraw(recorded);
  ASSERT_FALSE(read.failed()) << read.drawn.failure;
  ASSERT_TRUE(read.coming);
  EXPECT_EQ(read.coming->period, "2026136");
  EXPECT_EQ(read.coming->date, "2026-12-15");
  EXPECT_EQ(read.coming->closeDate, "2026-12-15");
  EXPECT_EQ(read.coming->closeTime, "21:15");
  const std::vector<FeedDraw> history = History();
  ASSERT_EQ(read.drawn.draws.size(), FakeHongKongResults::kDrawnInMarksixDraw);
  EXPECT_EQ(read.drawn.draws[0].period, history[0].period);
  EXPECT_EQ(read.drawn.draws[0].numbers, history[0].numbers);
  EXPECT_EQ(read.drawn.draws[1].period, history[1].period);
}

// With no undrawn draw listed, the read still succeeds on one request and carries only the drawn
// ones.
TEST(MarksixDraw, NoComingDrawIsNoFailure) {
  FakeHongKongResults fake(History());
  const MarksixDrawRead read = ReadHongKongNextDraw(fake.Address(), test::QuickSourceSettings());
  ASSERT_FALSE(read.failed()) << read.drawn.failure;
  EXPECT_FALSE(read.coming);
  EXPECT_EQ(read.drawn.draws.size(), FakeHongKongResults::kDrawnInMarksixDraw);
  EXPECT_EQ(read.drawn.requests, 1);
  EXPECT_EQ(fake.Requests(), 1);
}

// Each case breaks one field of the coming draw. Any one fault fails the whole read, and the drawn
// draws are dropped too, not only the coming one.
TEST(MarksixDraw, MalformedComingDrawsFailTheRead) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> breakIt;
  };
  const Case cases[] = {
      {"no close", [](nlohmann::json& d) { d.erase("closeDate"); }},
      {"close without time", [](nlohmann::json& d) { d["closeDate"] = "2026-12-15+08:00"; }},
      {"close hour 25", [](nlohmann::json& d) { d["closeDate"] = "2026-12-15T25:15:00+08:00"; }},
      {"draw day that does not exist", [](nlohmann::json& d) { d["drawDate"] = "2026-02-30+08:00"; }},
      {"number as text", [](nlohmann::json& d) { d["no"] = "136"; }},
      {"status a number", [](nlohmann::json& d) { d["status"] = 3; }},
  };
  for (const Case& c : cases) {
    FakeHongKongResults fake(History());
    fake.AddComingDraw("2026136", "2026-12-15");
    fake.EditDraw("2026136", c.breakIt);
    const MarksixDrawRead read = ParseMarksixDraw(RecordedAnswer(fake));
    EXPECT_TRUE(read.failed()) << c.name;
    EXPECT_FALSE(read.coming) << c.name;
    EXPECT_TRUE(read.drawn.draws.empty()) << c.name;
  }
}

// The first request gets the bad answer. The failure must name both the kind of fault and the
// fake's address. The small body limit makes the endless body fail on size ("超过").
TEST(MarksixDraw, FailingAnswersAreFailuresNamingTheAddress) {
  struct Case {
    FakeAnswer answer;
    const char* named;
  };
  const Case cases[] = {
      {FakeAnswer::HttpError, "HTTP 400"},
      {FakeAnswer::ErrorList, "INTERNAL_ERROR"},
      {FakeAnswer::NotJson, "JSON"},
      {FakeAnswer::EndlessBody, "超过"},
  };
  for (const Case& c : cases) {
    FakeHongKongResults fake(History());
    fake.AddComingDraw("2026136", "2026-12-15");
    fake.AnswerFrom(1, c.answer);
    SourceSettings settings = test::QuickSourceSettings();
    settings.maxBodyBytes = 256 * 1024;
    const MarksixDrawRead read = ReadHongKongNextDraw(fake.Address(), settings);
    EXPECT_TRUE(read.failed()) << c.named;
    EXPECT_NE(read.drawn.failure.find(c.named), std::string::npos) << read.drawn.failure;
    EXPECT_NE(read.drawn.failure.find(fake.Address()), std::string::npos) << read.drawn.failure;
    EXPECT_FALSE(read.coming);
  }
  // Shapes the fake does not make.
  for (const char* body :
       {R"({"data":{"timeOffset":{},"lotteryDraws":{}}})", R"({"data":{"lotteryDraws":[7]}})", "[]"}) {
    // A draws field or time offset given as an object, a list holding a number and a top-level
    // array all fail.
    EXPECT_TRUE(ParseMarksixDraw(body).failed()) << body;
  }
}

// A moment given as the wall clock of Macau (UTC+8).
system_clock::time_point MacauClock(const char* date, int hour, int minute) {
  using namespace std::chrono;
  // Subtracting the offset turns Macau wall time into UTC; for example, 2026-12-14 22:31 in Macau
  // is 14:31 UTC.
  return sys_days(test::Day(date)) + hours(hour) + minutes(minute) - kDrawZoneOffset;
}

// Macau draws at 22:32 and NewMacau at 21:32. The next date is the later of the day after the
// newest draw and today, or tomorrow once today's time has passed. At 22:33 on 12-14, with 12-13
// newest, that gives 12-15. A newest of 12-16 gives 12-17, and an old newest of 11-01 at 09:00 on
// 12-14 gives 12-14.
TEST(MacauNextDraw, EveryEveningAfterTheNewestDrawAcrossMidnightAndMonthEnds) {
  struct Case {
    const char* name;
    LotteryKind kind;
    const char* newest;  // "" when there is none
    const char* nowDate;
    int nowHour;
    int nowMinute;
    const char* next;
    const char* time;
  };
  const Case cases[] = {
      {"morning after a draw", LotteryKind::Macau, "2026-12-13", "2026-12-14", 9, 0, "2026-12-14", "22:32"},
      {"just before the draw", LotteryKind::Macau, "2026-12-13", "2026-12-14", 22, 31, "2026-12-14", "22:32"},
      {"drawn, not yet read", LotteryKind::Macau, "2026-12-13", "2026-12-14", 22, 33, "2026-12-15", "22:32"},
      {"late evening after the draw", LotteryKind::NewMacau, "2026-12-14", "2026-12-14", 23, 50, "2026-12-15", "21:32"},
      {"past midnight", LotteryKind::NewMacau, "2026-12-14", "2026-12-15", 0, 10, "2026-12-15", "21:32"},
      {"month end", LotteryKind::Macau, "2026-11-30", "2026-11-30", 23, 0, "2026-12-01", "22:32"},
      {"year end", LotteryKind::NewMacau, "2026-12-31", "2026-12-31", 22, 0, "2027-01-01", "21:32"},
      {"february", LotteryKind::Macau, "2027-02-28", "2027-02-28", 23, 0, "2027-03-01", "22:32"},
      {"leap day", LotteryKind::Macau, "2028-02-28", "2028-02-28", 23, 0, "2028-02-29", "22:32"},
      {"an old newest draw", LotteryKind::Macau, "2026-11-01", "2026-12-14", 9, 0, "2026-12-14", "22:32"},
      {"a newest draw ahead of the clock", LotteryKind::Macau, "2026-12-16", "2026-12-14", 9, 0, "2026-12-17", "22:32"},
      {"no draw yet", LotteryKind::NewMacau, "", "2026-12-14", 21, 40, "2026-12-15", "21:32"},
  };
  for (const Case& c : cases) {
    const std::optional<std::chrono::year_month_day> newest = *c.newest ? std::optional(test::Day(c.newest))
                                                                        : std::nullopt;
    const NextDraw next =
        NextDailyDraw(*DailyDrawTimeOf(c.kind), newest, MacauClock(c.nowDate, c.nowHour, c.nowMinute));
    EXPECT_EQ(next.date, c.next) << c.name;
    EXPECT_EQ(next.time, c.time) << c.name;
    EXPECT_FALSE(next.closeOfSales) << c.name;
  }
  // Hong Kong has no daily draw time, so its next draw comes only from the read source.
  EXPECT_FALSE(DailyDrawTimeOf(LotteryKind::HongKong));
}

// The zodiac changes at the lunar new year, not on January 1. Number 1 on 2026-02-16 is still the
// snake, and the next day it is the horse. An impossible date, or a special number of 0 or 50,
// gives no facts.
TEST(NewestDraw, ZodiacFollowsTheLunarYearOfTheDrawsDay) {
  struct Case {
    const char* date;
    int special;
    const char* weekday;
    const char* zodiac;
    const char* colour;
  };
  const Case cases[] = {
      {"2025-12-28", 45, "日", "鸡", "红"},  // the year of the snake: 01 is 蛇
      {"2026-02-16", 1, "一", "蛇", "红"},   // the eve of the 2026 new year: still the snake
      {"2026-02-17", 1, "二", "马", "红"},   // new year's day of the horse
      {"2026-02-17", 49, "二", "马", "绿"}, {"2026-02-17", 3, "二", "龙", "蓝"},
  };
  for (const Case& c : cases) {
    const std::optional<DrawFacts> facts = DrawFactsOf("2026001", c.date, c.special);
    ASSERT_TRUE(facts) << c.date;
    EXPECT_EQ(facts->weekday, c.weekday) << c.date;
    EXPECT_EQ(facts->zodiac, c.zodiac) << c.date << " " << c.special;
    EXPECT_EQ(facts->colour, c.colour) << c.date << " " << c.special;
  }
  EXPECT_FALSE(DrawFactsOf("2026001", "2026-12-32", 1));
  EXPECT_FALSE(DrawFactsOf("2026001", "2026-12-12", 0));
  EXPECT_FALSE(DrawFactsOf("2026001", "2026-12-12", 50));
}

// A Hong Kong status whose coming draw, 2026135, has sales closing on the draw day itself.
SourceStatus HongKongStatus() {
  SourceStatus status;
  status.kind = LotteryKind::HongKong;
  status.newest = "2026134";
  status.newestDate = "2026-12-12";
  status.newestSpecial = 45;
  status.nextPeriod = "2026135";
  status.nextDate = "2026-12-15";
  status.nextCloseDate = "2026-12-15";
  status.nextCloseTime = "21:15";
  return status;
}

TEST(DrawLine, NewestDrawThenTheNextOneWhenKnown) {
  const system_clock::time_point now = MacauClock("2026-12-13", 12, 0);
  SourceStatus hongKong = HongKongStatus();
  // Close date and draw date are the same, so only the close time is shown.
  EXPECT_EQ(DrawLineText(hongKong, now),
            "最新 2026134 期 12-12（六）特码 45 狗 红波；下期：2026-12-15（二）21:15 截止");
  // Sales closing the day before the draw name their day.
  hongKong.nextCloseDate = "2026-12-14";
  // When sales close on another day, that day is named before the close time.
  EXPECT_EQ(NextDrawText(*NextDrawOf(hongKong, now)), "下期：2026-12-15（二），12-14 21:15 截止");

  // No coming draw read (a failed read serves none), or one the newest
  // draw has reached: the newest draw alone.
  SourceStatus unknown = HongKongStatus();
  // With every next field cleared, or with the newest draw reaching the coming period, the line
  // shows the newest draw alone.
  unknown.nextPeriod = unknown.nextDate = unknown.nextCloseDate = unknown.nextCloseTime = "";
  SourceStatus reached = HongKongStatus();
  reached.newest = "2026135";
  reached.newestDate = "2026-12-15";
  EXPECT_EQ(DrawLineText(unknown, now), "最新 2026134 期 12-12（六）特码 45 狗 红波");
  EXPECT_FALSE(NextDrawOf(reached, now));

  SourceStatus macau = HongKongStatus();
  macau.kind = LotteryKind::Macau;
  macau.newestDate = "2026-12-13";
  // For a Macau kind the next draw is worked out from the evening schedule: at noon on 12-13, with
  // 12-13 newest, it is 12-14 at about 22:32. The read next fields do not decide it.
  EXPECT_EQ(DrawLineText(macau, now),
            "最新 2026134 期 12-13（日）特码 45 狗 红波；下期：2026-12-14（一）约 22:32 开奖");

  SourceStatus none;
  // A status with nothing read gives an empty line.
  EXPECT_EQ(DrawLineText(none, now), "");
}

TEST(DrawLine, TheComingDrawTravelsInTheStatusJsonAndHostileFieldsAreDropped) {
  const auto parsed = ParseSourceStatusJson(SourceStatusJson({HongKongStatus()}));
  ASSERT_TRUE(parsed && parsed->size() == 1);
  EXPECT_EQ((*parsed)[0].nextPeriod, "2026135");
  EXPECT_EQ((*parsed)[0].nextDate, "2026-12-15");
  EXPECT_EQ((*parsed)[0].nextCloseDate, "2026-12-15");
  EXPECT_EQ((*parsed)[0].nextCloseTime, "21:15");
  // Any one bad field, even an empty close date, clears both the next date and the close time,
  // while the rest of the status still parses.
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{{"next_period", "2026135#1"},
                                                                                     {"next_date", "2026-12-32"},
                                                                                     {"next_close_time", "24:00"},
                                                                                     {"next_close_date", ""}}) {
    nlohmann::json answer = nlohmann::json::parse(SourceStatusJson({HongKongStatus()}));
    answer["kinds"][0][field] = value;
    const auto hostile = ParseSourceStatusJson(answer.dump());
    ASSERT_TRUE(hostile) << field;
    EXPECT_EQ((*hostile)[0].nextDate, "") << field;
    EXPECT_EQ((*hostile)[0].nextCloseTime, "") << field;
  }
}

}  // namespace
}  // namespace stellix

// The status route's JSON both ways and the status bar's words for it.
#include <gtest/gtest.h>

#include "draws/SourceStatus.h"

namespace stellix {
namespace {

using std::chrono::system_clock;

// At turns whole seconds since the clock's epoch into a time point, the same scale as the status's
// updated field, so each test can place "now" a known number of seconds after an update.
system_clock::time_point At(std::int64_t unixSeconds) {
  return system_clock::time_point(std::chrono::seconds(unixSeconds));
}

// Followed is a clean, followed status with no failure, no sample data and no update in progress;
// every case below starts from it and changes only the fields it tests.
SourceStatus Followed() {
  SourceStatus status;
  status.kind = LotteryKind::HongKong;
  status.draws = 4390;
  status.newest = "2026134";
  status.newestDate = "2026-12-12";
  status.newestSpecial = 45;
  status.origin = "官方数据";
  status.address = "https://info.cld.hkjc.com/graphql/base/";
  status.following = true;
  status.updated = 1'000'000;
  return status;
}

TEST(SourceStatus, JsonRoundTripKeepsEveryField) {
  SourceStatus macau = Followed();
  macau.kind = LotteryKind::NewMacau;
  macau.failure = "HTTP 500：https://example.test/y/2026";
  macau.reading = true;
  macau.requestsDone = 3;
  macau.requestsPlanned = 7;
  macau.sample = true;
  // Two entries go through, so the parser has to keep their order; only the second, with every
  // optional field set, is checked field by field.
  const auto parsed = ParseSourceStatusJson(SourceStatusJson({Followed(), macau}));
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 2u);
  const SourceStatus& back = (*parsed)[1];
  EXPECT_EQ(back.kind, LotteryKind::NewMacau);
  EXPECT_EQ(back.draws, 4390u);
  EXPECT_EQ(back.newest, "2026134");
  EXPECT_EQ(back.newestDate, "2026-12-12");
  EXPECT_EQ(back.newestSpecial, 45);
  EXPECT_EQ(back.origin, "官方数据");
  EXPECT_EQ(back.failure, macau.failure);
  EXPECT_TRUE(back.sample && back.reading && back.following);
  EXPECT_EQ(back.requestsDone, 3);
  EXPECT_EQ(back.requestsPlanned, 7);
  EXPECT_EQ(back.updated, 1'000'000);
}

TEST(SourceStatus, ForeignAnswersAreNoStatus) {
  // An entry that is not an object fails the whole parse, while an object whose lottery is unknown
  // is only skipped, as the next check shows.
  for (const char* text : {"", "<html>404</html>", "{\"kinds\":3}", "[1,2]", "{\"kinds\":[1]}"}) {
    EXPECT_FALSE(ParseSourceStatusJson(text)) << text;
  }
  // Unknown kinds are passed over, hostile lengths cut.
  const auto parsed = ParseSourceStatusJson("{\"kinds\":[{\"lottery\":\"mars\"},{\"lottery\":\"hk\",\"failure\":\"" +
                                            std::string(5000, 'x') + "\",\"draws\":-4}]}");
  ASSERT_TRUE(parsed);
  // Only the "hk" entry survives; its 5000-character failure comes back at no more than 300
  // characters, and the negative draw count comes back as 0.
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_LE((*parsed)[0].failure.size(), 300u);
  EXPECT_EQ((*parsed)[0].draws, 0u);
}

TEST(SourceStatus, WordsSaySourceAndFreshness) {
  struct Case {
    const char* name;
    SourceStatus status;
    std::string words;
  };
  SourceStatus fresh = Followed();
  SourceStatus failed = Followed();
  failed.failure = "超时";
  SourceStatus reading = Followed();
  reading.reading = true;
  reading.requestsDone = 12;
  reading.requestsPlanned = 130;
  SourceStatus file = Followed();
  file.following = false;
  file.origin = "文件";
  file.updated = 0;
  SourceStatus sample = Followed();
  sample.sample = true;
  sample.draws = 300;
  const Case cases[] = {
      {"fresh", fresh, "香港六合彩：4390 期，最新 2026134 期（12-12 官方数据，5 分钟前更新）"},
      {"failed", failed, "香港六合彩：4390 期，最新 2026134 期（12-12 官方数据，更新失败：超时，显示本地开奖记录）"},
      {"reading", reading, "香港六合彩：4390 期，最新 2026134 期（12-12 官方数据，正在更新 12/130）"},
      {"file", file, "香港六合彩：4390 期，最新 2026134 期（12-12 文件）"},
      {"sample", sample, "香港六合彩：示例数据（非真实开奖），300 期（5 分钟前更新）"},
  };
  // Now is 307 seconds after updated, which counts as 5 whole minutes; the file case, not followed
  // and with updated 0, shows no age at all.
  for (const Case& c : cases) EXPECT_EQ(SourceStatusText(c.status, At(1'000'000 + 5 * 60 + 7)), c.words) << c.name;
}

TEST(SourceStatus, AgoInWholeUnits) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "刚刚"},  {59, "刚刚"}, {60, "1 分钟前"}, {3599, "59 分钟前"}, {7200, "2 小时前"}, {3 * 86400 + 5, "3 天前"},
      {-30, "刚刚"}};
  // The age is cut down to whole units, not rounded: 3599 seconds is 59 minutes and 3 days plus 5
  // seconds is 3 days. A negative gap, with now before the update, reads as "刚刚" like anything
  // under a minute.
  for (const auto& [seconds, words] : cases) EXPECT_EQ(AgoText(0, At(seconds)), words) << seconds;
}

}  // namespace
}  // namespace stellix

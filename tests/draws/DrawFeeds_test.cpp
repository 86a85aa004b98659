// The feed loaders with a scripted reader: the cutting rules, the limits and
// which addresses are read in which order.
#include "draws/DrawFeeds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "draws/FeedWriter.h"
#include "support/DrawBuilders.h"

namespace stellix {
namespace {

// Records every (period, numbers) pair handed to its sink. Each view is copied into an owned
// string, so the pairs stay valid after the call returns. The object must outlive the sink because
// the lambda captures this.
struct Collected {
  std::vector<std::pair<std::string, std::string>> draws;
  DrawSink Sink() {
    return [this](std::string_view period, std::string_view numbers) {
      draws.emplace_back(std::string(period), std::string(numbers));
    };
  }
};

// Answers from a table of URL -> body and records every URL read.
struct ScriptedReader {
  // Body served for each exact URL. Any URL not in the table is answered with an empty string.
  std::map<std::string, std::string> bodies;
  // Every URL asked for, in order, so tests can check which addresses a loader read and how many
  // times.
  std::vector<std::string> reads;
  FeedReader Reader() {
    return [this](const std::string& url) {
      reads.push_back(url);
      auto it = bodies.find(url);
      return it == bodies.end() ? std::string() : it->second;
    };
  }
};

using test::PeriodOf;

// Builds count draws of one year whose numbers come from the row index. For count 3 and i 0, n
// from 0 to 6 gives (3 + 7n) % 49 + 1, that is 4, 11, 18, 25, 32, 39, 46. Steps of 7 keep the
// seven numbers of a row distinct.
std::vector<FeedDraw> MacauYear(int year, int count) {
  return test::DrawsOfYear(year, count, count, std::to_string(year) + "-01-01", [count](int i) {
    std::array<int, 7> numbers{};
    for (int n = 0; n < 7; ++n) numbers[static_cast<std::size_t>(n)] = (count - i + n * 7) % 49 + 1;
    return numbers;
  });
}

// Text before the first $ and after the closing $ is ignored, and # splits records. The + becomes
// a comma in the numbers text. A record without | ("no fields here") is dropped, so the count is 2
// and a short numbers list like 08,09 still passes.
TEST(HongKongFeed, ThreeRecordPayload) {
  Collected out;
  const auto count =
      ParseHongKongFeed("junk$2024001|01,02,03,04,05,06+07#2024002|08,09#no fields here$tail$", out.Sink());
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(out.draws.size(), 2u);
  EXPECT_EQ(out.draws[0], (std::pair<std::string, std::string>{"2024001", "01,02,03,04,05,06,07"}));
  EXPECT_EQ(out.draws[1], (std::pair<std::string, std::string>{"2024002", "08,09"}));
}

// Without a $ pair there is no payload, so nothing is parsed and the sink is never called.
TEST(HongKongFeed, NoMarkersNoDraws) {
  Collected out;
  EXPECT_EQ(ParseHongKongFeed("2024001|01,02,03,04,05,06+07", out.Sink()), 0u);
  EXPECT_EQ(ParseHongKongFeed("", out.Sink()), 0u);
  EXPECT_TRUE(out.draws.empty());
}

// With an empty history the loader reads the single Hong Kong address, built by appending
// /zt/6.asp to the base. It hands draws on in feed order, newest first. With 19 rows already held
// it reads nothing, as the unchanged read count shows.
TEST(HongKongFeed, LoaderReadsOnlyWhileTheHistoryIsShort) {
  ScriptedReader reader;
  reader.bodies["http://s:1/zt/6.asp"] = FormatHongKongFeed(MacauYear(2024, 3));
  Collected out;
  EXPECT_EQ(LoadHongKongDraws("http://s:1", 0, reader.Reader(), out.Sink()).draws, 3u);
  EXPECT_EQ(reader.reads, std::vector<std::string>{"http://s:1/zt/6.asp"});
  EXPECT_EQ(out.draws[0].first, "2024003");  // feed order kept
  EXPECT_EQ(out.draws[0].second, "04,11,18,25,32,39,46");

  EXPECT_EQ(LoadHongKongDraws("http://s:1", 19, reader.Reader(), out.Sink()).draws, 0u);
  EXPECT_EQ(reader.reads.size(), 1u);
}

// firstYear and previousYear are the draw counts served for 2025 and 2024. The other two fields
// give the expected total handed on and whether 2024 was read.
struct MacauCase {
  int firstYear, previousYear;
  std::size_t expectedDraws;
  bool previousRead;
};

class MacauLimits : public ::testing::TestWithParam<MacauCase> {};

// The cases pin two limits: the total is capped at 120 draws, and the previous year is read only
// when the current year has fewer than 99. For example, 98 + 365 reads 2024 and stops at 120,
// while 99 stops at 99 without reading 2024. The front row is the newest period of 2025.
TEST_P(MacauLimits, StopsAt120AndReadsThePreviousYearBelow99) {
  const auto& c = GetParam();
  ScriptedReader reader;
  reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2025"] = FormatMacauFeed(MacauYear(2025, c.firstYear));
  reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2024"] = FormatMacauFeed(MacauYear(2024, c.previousYear));
  Collected out;
  const FeedLoad load = LoadMacauDraws("http://s", "澳门六合彩", 2025, reader.Reader(), out.Sink());
  EXPECT_FALSE(load.failed()) << load.failure;
  EXPECT_EQ(load.draws, c.expectedDraws);
  ASSERT_EQ(out.draws.size(), c.expectedDraws);
  EXPECT_EQ(reader.reads.size(), c.previousRead ? 2u : 1u);
  if (c.firstYear > 0) {
    EXPECT_EQ(out.draws.front().first, PeriodOf(2025, c.firstYear));
  }
  // The previous year's rows start at index firstYear, with its newest period first.
  if (c.previousRead && c.expectedDraws > static_cast<std::size_t>(c.firstYear)) {
    // The previous year follows the current one, newest first.
    EXPECT_EQ(out.draws[c.firstYear].first, PeriodOf(2024, c.previousYear));
  }
}

// The name generator turns each case into a readable test name, for example
// 98ThisYear365LastYearReadsLastYear.
INSTANTIATE_TEST_SUITE_P(Cases, MacauLimits,
                         ::testing::Values(MacauCase{130, 365, 120, false}, MacauCase{99, 365, 99, false},
                                           MacauCase{98, 365, 120, true}, MacauCase{0, 365, 120, true},
                                           MacauCase{10, 5, 15, true}),
                         [](const ::testing::TestParamInfo<MacauCase>& info) {
                           const MacauCase& c = info.param;
                           return std::to_string(c.firstYear) + "ThisYear" + std::to_string(c.previousYear) +
                                  "LastYear" + (c.previousRead ? "ReadsLastYear" : "StopsAtThisYear");
                         });

// The new-Macau kind text selects the macaujc2 path. Both years answer empty, so the empty current
// year makes the loader read 2024 as well.
TEST(MacauFeed, NewMacauReadsItsOwnAddress) {
  ScriptedReader reader;
  Collected out;
  LoadMacauDraws("http://s", "澳门新六合彩", 2025, reader.Reader(), out.Sink());
  EXPECT_EQ(reader.reads, (std::vector<std::string>{"http://s/zt/6haomen.asp?a=macaujc2/y/2025",
                                                    "http://s/zt/6haomen.asp?a=macaujc2/y/2024"}));
  // An empty answer has no pieces.
  EXPECT_TRUE(out.draws.empty());
}

// Any kind text other than the new-Macau one falls back to the macaujc path.
TEST(MacauFeed, AnyOtherKindTextTakesTheMacauAddress) {
  EXPECT_EQ(MacauFeedPath("edited text", 2025), "/zt/6haomen.asp?a=macaujc/y/2025");
  EXPECT_EQ(MacauFeedPath("澳门新六合彩", 2025), "/zt/6haomen.asp?a=macaujc2/y/2025");
}

// A fetch that failed or an answer that is no feed fails the load with its
// cause and gives no draw; an empty answer or an empty list is a feed
// without draws.
struct AnswerCase {
  // Label printed with each failed expectation.
  const char* name;
  // The answer returned for every URL the loader reads.
  FeedAnswer answer;
  const char* failureStart;  // "" when the load succeeds
};

// The Hong Kong answer rules. A failure's own text is passed on as the cause. HTML, stray bytes,
// or a payload whose closing $ is missing all count as "no draw records" and name the address. An
// empty answer, or an empty $$ payload, succeeds with zero draws.
std::vector<AnswerCase> HongKongAnswers() {
  return {
      {"TimeOut", FeedAnswer::Failure("读取超时（90 秒）：http://s/zt/6.asp"), "读取超时（90 秒）"},
      {"ErrorPage", FeedAnswer("<html><body>500 Internal Server Error</body></html>"),
       "回答中没有开奖记录：http://s/zt/6.asp"},
      {"RandomBytes", FeedAnswer(std::string("\x01\x02$\xff|\x00#\x7f", 9)), "回答中没有开奖记录："},
      {"CutBeforeClosingMarker", FeedAnswer("$2024001|01,02,03,04,05,06+07#2024002|08,0"), "回答中没有开奖记录："},
      {"Empty", FeedAnswer(""), ""},
      {"EmptyPayload", FeedAnswer(" $$\r\n"), ""},
  };
}

// The failure text is compared by prefix only, and failed() must be true exactly when a prefix is
// expected. Either way nothing may reach the sink.
TEST(HongKongFeed, FailedOrForeignAnswersFailTheLoad) {
  for (const AnswerCase& c : HongKongAnswers()) {
    Collected out;
    const FeedLoad load = LoadHongKongDraws(
        "http://s", 0, [&](const std::string&) { return c.answer; }, out.Sink());
    EXPECT_EQ(load.failure.substr(0, std::string_view(c.failureStart).size()), c.failureStart) << c.name;
    EXPECT_EQ(load.failed(), *c.failureStart != '\0') << c.name;
    EXPECT_TRUE(out.draws.empty()) << c.name;
    EXPECT_EQ(load.draws, 0u) << c.name;
  }
}

// For Macau, any current-year failure stops the load before the previous year is read. The
// reader's table is only used for its read log here, because the lambda returns the case's answer
// for every URL. Cutting 40 bytes off a good answer gives the "incomplete answer" cause.
TEST(MacauFeed, FailedOrForeignCurrentYearFailsTheLoadWithoutReadingOn) {
  const std::string good = FormatMacauFeed(MacauYear(2025, 3));
  const std::vector<AnswerCase> cases = {
      {"Http500", FeedAnswer::Failure("HTTP 500：http://s/x"), "HTTP 500："},
      {"ErrorPage", FeedAnswer("<html>502 Bad Gateway},</html>"), "回答中没有开奖记录：http://s/zt/"},
      {"RandomBytes", FeedAnswer(std::string("\x8f},\x00\x00},\xfe", 8)), "回答中没有开奖记录："},
      {"CutShort", FeedAnswer(good.substr(0, good.size() - 40)), "回答不完整：http://s/zt/"},
  };
  for (const AnswerCase& c : cases) {
    ScriptedReader reader;
    reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2024"] = FormatMacauFeed(MacauYear(2024, 5));
    Collected out;
    const auto read = [&](const std::string& url) -> FeedAnswer {
      reader.reads.push_back(url);
      return c.answer;
    };
    const FeedLoad load = LoadMacauDraws("http://s", "澳门六合彩", 2025, read, out.Sink());
    EXPECT_TRUE(load.failed()) << c.name;
    EXPECT_EQ(load.failure.substr(0, std::string_view(c.failureStart).size()), c.failureStart) << c.name;
    EXPECT_TRUE(out.draws.empty()) << c.name;
    // The previous year never stands in for a current year that failed.
    EXPECT_EQ(reader.reads.size(), 1u) << c.name;
  }
}

// An empty body, an empty array and an empty data list all mean no draws for the current year, so
// 2024's four draws are taken. The second part shows the reverse case: a failing previous year
// keeps the current year's two draws, succeeds, and puts the previous year's failure text into
// note.
TEST(MacauFeed, EmptyCurrentYearReadsThePreviousYearAndAFailedPreviousYearKeepsTheCurrent) {
  for (const char* empty : {"", "[]", "{\"code\":1,\"data\":[]}\n"}) {
    ScriptedReader reader;
    reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2025"] = empty;
    reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2024"] = FormatMacauFeed(MacauYear(2024, 4));
    Collected out;
    const FeedLoad load = LoadMacauDraws("http://s", "澳门六合彩", 2025, reader.Reader(), out.Sink());
    EXPECT_FALSE(load.failed()) << empty << load.failure;
    EXPECT_EQ(load.draws, 4u) << empty;
  }
  Collected out;
  const FeedLoad load = LoadMacauDraws(
      "http://s", "澳门六合彩", 2025,
      [](const std::string& url) {
        // Only the current-year URL ends in 2025, so the previous-year read gets the 404.
        return url.ends_with("2025") ? FeedAnswer(FormatMacauFeed(MacauYear(2025, 2)))
                                     : FeedAnswer::Failure("HTTP 404：" + url);
      },
      out.Sink());
  EXPECT_FALSE(load.failed());
  EXPECT_EQ(load.draws, 2u);
  EXPECT_EQ(out.draws.size(), 2u);
  EXPECT_EQ(load.note, "HTTP 404：http://s/zt/6haomen.asp?a=macaujc/y/2024");
}

TEST(MacauFeed, PiecesWithoutMarkersInsideARealListStillGiveRows) {
  ScriptedReader reader;
  reader.bodies["http://s/zt/6haomen.asp?a=macaujc/y/2025"] =
      "{\"code\":1,\"data\":[{\"odd\":1},{\"expect\":\"2025001\",\"openCode\":\"1,2,3,4,5,6,7\"}]}";
  Collected out;
  const FeedLoad load = LoadMacauDraws("http://s", "澳门六合彩", 2025, reader.Reader(), out.Sink());
  EXPECT_FALSE(load.failed()) << load.failure;
  // The first piece has no markers: it still gives a row, with whatever
  // the cutting rule returns.
  ASSERT_EQ(out.draws.size(), 2u);
  EXPECT_EQ(out.draws[1].first, "2025001");
}

// Each kind in the shared kMacauFeedSources table must produce a query value that parses back to
// the same kind and the year as text. The refused values cover a two-digit year, an unknown kind,
// a non-digit year and an empty string.
TEST(MacauFeed, QueryValuesRoundTripThroughTheSharedTable) {
  for (const MacauFeedSource& source : kMacauFeedSources) {
    const auto parsed = ParseMacauFeedQueryValue(MacauFeedQueryValue(source.kind, 2025));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->kind, source.kind);
    EXPECT_EQ(parsed->year, "2025");
  }
  for (const char* refused : {"macaujc/y/25", "macaujc3/y/2025", "macaujc2/y/20x5", ""}) {
    EXPECT_FALSE(ParseMacauFeedQueryValue(refused).has_value()) << refused;
  }
}

// ParseMacauFeed splits on "}," and counts every piece, so the HTML prefix becomes a draw with an
// empty period and empty numbers.
TEST(MacauFeed, EveryPieceIsADrawEvenWithoutMarkers) {
  Collected out;
  EXPECT_EQ(ParseMacauFeed("<html>error},{\"expect\":\"2025001\",\"openCode\":\"1,2,3,4,5,6,7\"}]}", 0, out.Sink()),
            2u);
  ASSERT_EQ(out.draws.size(), 2u);
  EXPECT_EQ(out.draws[0], (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(out.draws[1], (std::pair<std::string, std::string>{"2025001", "1,2,3,4,5,6,7"}));
}

// Builds a Macau data list from (period, numbers) pairs; the trailing comma after the last entry
// becomes the closing bracket.
std::string MacauList(const std::vector<std::pair<std::string, std::string>>& draws) {
  std::string list = "[";
  for (const auto& [period, numbers] : draws) {
    list += "{\"expect\":\"" + period + "\",\"openCode\":\"" + numbers + "\"},";
  }
  list.back() = ']';
  return list;
}

// Size limits per draw: a period may have up to 50 characters, counted as characters and not bytes
// (50 of the multi-byte character pass), and numbers may have up to 255 (20 + 1 + 234). One record
// over either limit fails the whole answer, and the message gives its 1-based position and URL.
// Over the limit in the previous Macau year instead leaves the load successful with the reason in
// note.
TEST(DrawFeeds, ADrawTooLongForTheGridFailsTheLoadNamingItsPlace) {
  std::string fiftyCharacters;
  for (int i = 0; i < 50; ++i) fiftyCharacters += "期";
  const std::string megabyte(1 << 20, '7');
  const std::string seven = "01,02,03,04,05,06,07";
  const std::string hk = "http://s/zt/6.asp";
  const std::string mo = "http://s/zt/6haomen.asp?a=macaujc/y/";
  struct Case {
    const char* name;
    bool hongKong;
    std::string current;
    std::string previous;  // Macau only
    std::string failure;   // "" when the load passes
    std::string note;      // Macau: why the previous year was not taken
    std::size_t draws;     // handed on to the grid
  };
  const Case cases[] = {
      {"period of fifty characters", true, "$" + fiftyCharacters + "|" + seven + "$", "", "", "", 1},
      {"numbers of 255 characters", true, "$2025001|" + seven + "," + std::string(234, '1') + "$", "", "", "", 1},
      {"period of a megabyte", true, "$2025001|" + seven + "#" + megabyte + "|" + seven + "$", "",
       "回答中第 2 条开奖记录的期号超过 50 个字符：" + hk, "", 0},
      {"period of 51 characters", true, "$" + fiftyCharacters + "期|" + seven + "$", "",
       "回答中第 1 条开奖记录的期号超过 50 个字符：" + hk, "", 0},
      {"numbers of a megabyte", false, MacauList({{"2025002", seven}, {"2025001", seven + "," + megabyte}}), "",
       "回答中第 2 条开奖记录的号码超过 255 个字符：" + mo + "2025", "", 0},
      {"previous year's period", false, MacauList({{"2025001", seven}}),
       MacauList({{"2024150", seven}, {"2024149", seven}, {megabyte, seven}}), "",
       "回答中第 3 条开奖记录的期号超过 50 个字符：" + mo + "2024", 1},
  };
  for (const Case& c : cases) {
    ScriptedReader reader;
    // The Hong Kong case serves its text at the Hong Kong address, and the Macau case serves it at
    // the 2025 address. The 2024 body is only ever read by Macau.
    reader.bodies[c.hongKong ? hk : mo + "2025"] = c.current;
    reader.bodies[mo + "2024"] = c.previous;
    Collected out;
    const FeedLoad load = c.hongKong ? LoadHongKongDraws("http://s", 0, reader.Reader(), out.Sink())
                                     : LoadMacauDraws("http://s", "澳门六合彩", 2025, reader.Reader(), out.Sink());
    EXPECT_EQ(load.failure, c.failure) << c.name;
    EXPECT_EQ(load.note, c.note) << c.name;
    // A refused answer hands nothing on to the grid.
    EXPECT_EQ(out.draws.size(), c.draws) << c.name;
    // Only the current year's single good draw is handed on for the passing Macau case.
    if (!c.hongKong && c.draws > 0) {
      EXPECT_EQ(out.draws[0].first, "2025001") << c.name;
    }
  }
}

}  // namespace
}  // namespace stellix

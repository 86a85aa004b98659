// Random and hostile input for every parser that reads outside text: the
// Hong Kong and Macau feeds, the notice, the draw file, the numbers text of
// a correction and a plan list row. Each run is seeded (the seed is in the
// case name) and bounded by the test's time limit in ctest. Whatever is
// read either satisfies the grid's rules or is refused; nothing crashes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Notice.h"
#include "domain/Wave.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFeeds.h"
#include "draws/DrawHistory.h"
#include "plans/PlanText.h"
#include "text/TextCut.h"
#include "text/Utf8Characters.h"

namespace stellix {
namespace {

// Texts built from the pieces the parsers look for, mixed with random
// bytes, digits, Chinese characters and long runs of one separator.
class HostileText {
 public:
  explicit HostileText(std::uint32_t seed) : random_(seed) {}

  std::string Next(std::size_t pieces) {
    static const std::vector<std::string> kPieces = {"$",
                                                     "#",
                                                     "|",
                                                     "+",
                                                     ",",
                                                     "},",
                                                     "{",
                                                     "[",
                                                     "]",
                                                     "expect\":\"",
                                                     "openCode\":\"",
                                                     "\"",
                                                     "｜",
                                                     "0",
                                                     "7",
                                                     "49",
                                                     "50",
                                                     "-1",
                                                     "2025001",
                                                     "香港",
                                                     "\r\n",
                                                     " ",
                                                     "period,date,n1,n2,n3,n4,n5,n6,special\n",
                                                     "2024-01-05",
                                                     "\n"};
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) {
      switch (Pick(8)) {
        case 0:  // a random byte, any value
          text += static_cast<char>(Pick(256));
          break;
        case 1:  // a run of one separator
          text += std::string(Pick(2000), ",#|$"[Pick(4)]);
          break;
        case 2:  // a number
          text += std::to_string(static_cast<int>(Pick(120)) - 10);
          break;
        default:
          text += kPieces[Pick(kPieces.size())];
      }
    }
    return text;
  }
  std::size_t Pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_); }

 private:
  std::mt19937 random_;
};

// The grid's rules for one row: either no number cells at all (fewer than
// seven numbers), or seven cells where a one-character text got its "0",
// each with its wave's background, and the special cell's element and zodiac
// after one blank.
void ExpectRowFollowsTheGridRules(const DrawRecord& row, const std::string& numbers) {
  const FirstPiecesResult parts = FirstPieces(numbers, ",", 7, 7);
  if (parts.count < 7) {
    for (const std::string& cell : row.cells) EXPECT_TRUE(cell.empty()) << numbers;
    return;
  }
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string_view given = parts.pieces[i];
    const std::string padded = Utf8Length(given) == 1 ? "0" + std::string(given) : std::string(given);
    const std::string_view cell = std::string_view(row.cells[i]).substr(0, padded.size());
    EXPECT_EQ(cell, padded) << numbers;
    EXPECT_EQ(row.backgrounds[i], DrawGridBackground(WaveOf(padded))) << numbers;
  }
  const std::string& special = row.cells[6];
  const std::size_t blank = parts.pieces[6].size() + (Utf8Length(parts.pieces[6]) == 1 ? 1 : 0);
  ASSERT_GT(special.size(), blank) << numbers;
  EXPECT_EQ(special[blank], ' ') << numbers;
  EXPECT_EQ(Utf8Length(std::string_view(special).substr(blank + 1)), 2u) << numbers;  // element, zodiac
}

class HostileInput : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(HostileInput, FeedsLoadOnlyRowsThatFollowTheGridRulesOrFail) {
  HostileText hostile(GetParam());
  int roundsWithRows = 0;
  for (int round = 0; round < 80; ++round) {
    const bool hongKong = round % 2 == 0;
    // Half the rounds are soup; the other half a feed's frame around
    // hostile periods and numbers texts.
    std::string text;
    if (round % 4 < 2) {
      text = hostile.Next(hostile.Pick(400) + 1);
    } else {
      text = hongKong ? "$" : "{\"code\":1,\"data\":[";
      for (std::size_t i = 0, records = hostile.Pick(30) + 1; i < records; ++i) {
        if (hongKong) {
          text += (i > 0 ? "#" : "") + hostile.Next(2) + "|" + hostile.Next(hostile.Pick(20) + 1);
        } else {
          text += (i > 0 ? "," : "") + std::string("{\"expect\":\"") + hostile.Next(2) + "\",\"openCode\":\"" +
                  hostile.Next(hostile.Pick(20) + 1) + "\"}";
        }
      }
      text += hongKong ? "$" : "]}";
    }
    DrawHistory history([] { return CivilDate{2025, 6, 15}; });
    std::vector<std::string> given;
    const DrawSink sink = [&](std::string_view period, std::string_view numbers) {
      given.emplace_back(numbers);
      history.AppendDraw(period, numbers);
    };
    const FeedReader read = [&text](const std::string&) { return FeedAnswer(text); };
    const FeedLoad load = hongKong ? LoadHongKongDraws("http://s", 0, read, sink)
                                   : LoadMacauDraws("http://s", "澳门六合彩", 2025, read, sink);
    if (load.failed()) {
      EXPECT_TRUE(given.empty()) << load.failure;
      continue;
    }
    EXPECT_EQ(load.draws, given.size());
    EXPECT_LE(given.size(), hongKong ? text.size() : kMacauDrawLimit);
    const DrawSnapshot rows = history.Snapshot();
    ASSERT_EQ(rows->size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) ExpectRowFollowsTheGridRules((*rows)[i], given[i]);
    roundsWithRows += given.empty() ? 0 : 1;
  }
  EXPECT_GT(roundsWithRows, 0) << "the framed rounds reach the rows";
}

TEST_P(HostileInput, CorrectionsOfAnyNumbersTextFollowTheGridRules) {
  HostileText hostile(GetParam());
  DrawHistory history([] { return CivilDate{2025, 6, 15}; });
  history.AppendDraw("2025001", "1,2,3,4,5,6,7");
  for (int round = 0; round < 60; ++round) {
    const std::string numbers = hostile.Next(hostile.Pick(40) + 1);
    const DrawRecord before = history.Snapshot()->at(0);
    history.ApplyCorrections({{"2025001", numbers}});
    const DrawRecord after = history.Snapshot()->at(0);
    if (FirstPieces(numbers, ",", 7, 7).count < 7) {
      EXPECT_EQ(after.cells, before.cells) << numbers;  // too few numbers: the row stays
    } else {
      ExpectRowFollowsTheGridRules(after, numbers);
    }
  }
}

TEST_P(HostileInput, TheDrawFileGivesValidDrawsOrIsRefused) {
  HostileText hostile(GetParam());
  for (int round = 0; round < 60; ++round) {
    const std::string text = hostile.Next(hostile.Pick(200) + 1);
    std::istringstream file(text);
    try {
      for (const FeedDraw& draw : ReadDrawCsv(file)) {
        EXPECT_FALSE(draw.period.empty());
        EXPECT_EQ(draw.date.size(), 10u);
        for (int number : draw.numbers) {
          EXPECT_GE(number, 1);
          EXPECT_LE(number, 49);
        }
      }
    } catch (const DrawCsvError& e) {
      const std::string why = e.what();
      EXPECT_TRUE(why.starts_with("第 ") || why.starts_with("文件")) << why;
    }
    // The strict reader: every draw it gives may be served, every fault
    // names its line.
    const DrawFileCheck check = CheckDrawFileText(text);
    for (const FeedDraw& draw : check.draws) EXPECT_EQ(DrawFault(draw), "") << draw.period;
    for (const std::string& error : check.errors) EXPECT_TRUE(error.starts_with("第 ")) << error;
  }
}

TEST_P(HostileInput, NoticesAndPlanRowsAreDecidedWithoutFault) {
  HostileText hostile(GetParam());
  for (int round = 0; round < 60; ++round) {
    const std::string text = hostile.Next(hostile.Pick(200) + 1);
    const NoticeDecision decision = DecideNotice(text);
    if (!decision.sponsorAddress.empty()) {
      EXPECT_TRUE(IsWebAddress(decision.sponsorAddress));
    }
    if (decision.outcome == NoticeOutcome::Failed) {
      EXPECT_EQ(decision.text, NoticeFailureText());
    }
    ForEachPiece(text, "#", [](std::string_view plan) {
      const std::optional<PlanFormulas> formulas = ParsePlanText(plan);
      if (formulas) {
        for (const std::string& formula : *formulas) EXPECT_LE(formula.size(), plan.size());
      }
      return true;
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileInput, ::testing::Values(1u, 2u, 3u, 20251213u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST(HugeInput, LinesOfMillionsOfSeparatorsAreReadWithoutCuttingThemUp) {
  const std::string commas(20'000'000, ',');
  // The draw file refuses the line without making twenty million pieces.
  std::istringstream file("2025001,2025-01-01" + commas + "\n");
  EXPECT_THROW(ReadDrawCsv(file), DrawCsvError);
  // A numbers text of only commas has seven empty numbers.
  DrawHistory history([] { return CivilDate{2025, 6, 15}; });
  history.AppendDraw("2025001", commas);
  ASSERT_EQ(history.RowCount(), 1u);
  EXPECT_EQ(history.Snapshot()->at(0).cells[0], "");
  // A Hong Kong payload of one draw and a long run of record separators.
  std::size_t draws = 0;
  const std::string feed = "$2025001|1,2,3,4,5,6+7" + std::string(20'000'000, '#') + "$";
  EXPECT_EQ(ParseHongKongFeed(feed, [&draws](std::string_view, std::string_view) { ++draws; }), 1u);
  EXPECT_EQ(draws, 1u);
}

}  // namespace
}  // namespace stellix

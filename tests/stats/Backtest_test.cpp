#include "stats/Backtest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formula/PredictFromDraw.h"
#include "search/FormulaVerification.h"
#include "support/BinomialTail.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

using test::DrawsWithSpecials;
using test::Table2024;

// A formula without letters predicts the same 20 numbers from every draw,
// so the targets' specials alone decide hit and miss, and every period
// covers exactly those 20 numbers: chance 20/49 a period.
constexpr const char* kConstantFormula = "1+1";
constexpr int kConstantCount = 20;

std::string ConstantPrediction() {
  return PredictFromDraw(kConstantFormula, "01020304050607", kConstantCount, "", *Table2024());
}

// Draws whose verified periods give `pattern` (oldest first, 'H' a hit,
// 'M' a miss) for the constant formula over all of them.
DrawRows DrawsForPattern(const std::string& pattern) {
  const std::string prediction = ConstantPrediction();
  const int hit = std::stoi(prediction.substr(0, 2));
  int miss = 1;
  while (prediction.find(test::TwoDigits(miss)) != std::string::npos) ++miss;
  std::vector<int> specials;
  for (std::size_t i = pattern.size(); i-- > 0;) specials.push_back(pattern[i] == 'H' ? hit : miss);
  specials.push_back(miss);  // the oldest basis
  specials.push_back(hit);   // the oldest draw, which the search never uses
  return DrawsWithSpecials(specials);
}

BacktestResult Backtest(const DrawRows& draws, int window, std::optional<int> drawCount = {}) {
  return RunBacktest(kConstantFormula, draws, *Table2024(), PredictKind::Numbers, kConstantCount,
                     drawCount.value_or(static_cast<int>(draws.size())), window);
}

TEST(Backtest, PatternsCountedByHand) {
  struct Case {
    const char* pattern;
    int hits, misses, longestHitRun, longestMissRun;
  };
  const Case cases[] = {
      {"HHMHM", 3, 2, 2, 1},   {"HHHMM", 3, 2, 3, 2},                        // runs at the start
      {"MMHHH", 3, 2, 3, 2},                                                 // runs at the end
      {"MHHMMMH", 3, 4, 2, 3}, {"H", 1, 0, 1, 0},     {"MMMM", 0, 4, 0, 4},  // a formula that never hits
  };
  ASSERT_EQ(ConstantPrediction().size(), 3u * kConstantCount);  // 20 distinct numbers
  for (const Case& c : cases) {
    const DrawRows draws = DrawsForPattern(c.pattern);
    const BacktestResult result = Backtest(draws, 20);
    const BacktestSummary& s = result.summary;
    const int periods = c.hits + c.misses;
    SCOPED_TRACE(c.pattern);
    ASSERT_EQ(result.periods.size(), static_cast<std::size_t>(periods));
    for (std::size_t i = 0; i < result.periods.size(); ++i) {
      EXPECT_EQ(result.periods[i].hit, c.pattern[i] == 'H') << i;
      EXPECT_EQ(result.periods[i].covered, kConstantCount) << i;
      EXPECT_EQ(result.periods[i].period, draws[result.periods.size() - 1 - i].period) << i;  // oldest target first
    }
    EXPECT_EQ(s.periods, periods);
    EXPECT_EQ(s.hits, c.hits);
    EXPECT_EQ(s.misses, c.misses);
    EXPECT_EQ(s.accuracy, AccuracyOf(c.hits, c.misses));
    EXPECT_EQ(s.longestHitRun, c.longestHitRun);
    EXPECT_EQ(s.longestMissRun, c.longestMissRun);
    EXPECT_DOUBLE_EQ(s.expectedHits, periods * 20.0 / 49.0);
    ASSERT_TRUE(s.chance.has_value());
    EXPECT_EQ(FigureText(*s.chance), "40.8163");
    EXPECT_NEAR(s.pValue, test::BinomialAtLeast(periods, c.hits, 20.0 / 49.0), 1e-12);
  }
}

TEST(Backtest, RollingFiguresStartAtTheWindowAndFollowIt) {
  const DrawRows draws = DrawsForPattern("HHMHMM");
  struct Case {
    int window;
    std::vector<const char*> accuracies;  // nullptr: not yet a full window
  };
  const Case cases[] = {
      {1, {"100", "100", "0", "100", "0", "0"}},
      {2, {nullptr, "100", "50", "50", "50", "0"}},
      {3, {nullptr, nullptr, "66.67", "66.67", "33.33", "33.33"}},
      {7, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    const BacktestResult result = Backtest(draws, c.window);
    ASSERT_EQ(result.periods.size(), c.accuracies.size());
    for (std::size_t i = 0; i < c.accuracies.size(); ++i) {
      const BacktestPeriod& period = result.periods[i];
      SCOPED_TRACE(testing::Message() << "window " << c.window << ", period " << i);
      if (c.accuracies[i] == nullptr) {
        EXPECT_FALSE(period.rollingAccuracy.has_value());
        EXPECT_FALSE(period.rollingChance.has_value());
      } else {
        ASSERT_TRUE(period.rollingAccuracy.has_value());
        EXPECT_EQ(AccuracyText(*period.rollingAccuracy), c.accuracies[i]);
        ASSERT_TRUE(period.rollingChance.has_value());
        EXPECT_EQ(FigureText(*period.rollingChance), "40.8163");
      }
    }
  }
}

// Every colour in the prediction covers all 49 numbers: always a hit, and
// a hit that chance gives every time is worth nothing (p-value 1).
TEST(Backtest, AFormulaThatAlwaysHitsAtFullChanceIsNoEvidence) {
  const DrawRows draws = DrawsForPattern("HMHMMHMMMH");
  const BacktestResult result =
      RunBacktest("A+B", draws, *Table2024(), PredictKind::Colour, 3, static_cast<int>(draws.size()), 20);
  EXPECT_EQ(result.summary.hits, 10);
  EXPECT_EQ(result.summary.misses, 0);
  EXPECT_EQ(FigureText(*result.summary.chance), "100");
  EXPECT_DOUBLE_EQ(result.summary.pValue, 1.0);
}

// The range is the newest R draws verified as the search's period count
// P = R; the last period pair is the newest draw and the one before it.
TEST(Backtest, TheRangeIsTheNewestDrawsVerifiedAsThePeriodCount) {
  const DrawRows draws = DrawsForPattern("MMMHHM");  // 8 draws
  struct Case {
    int drawCount;
    int periods, hits;
  };
  const Case cases[] = {{8, 6, 2}, {5, 3, 2}, {3, 1, 0}, {2, 0, 0}, {100, 6, 2}};
  for (const Case& c : cases) {
    const BacktestResult result = Backtest(draws, 2, c.drawCount);
    EXPECT_EQ(result.summary.periods, c.periods) << c.drawCount;
    EXPECT_EQ(result.summary.hits, c.hits) << c.drawCount;
    if (c.periods > 0) {
      EXPECT_EQ(result.periods.back().period, draws[0].period) << c.drawCount;
    }
  }
  const BacktestSummary none = Backtest(draws, 2, 2).summary;
  EXPECT_FALSE(none.accuracy.has_value());
  EXPECT_FALSE(none.chance.has_value());
  EXPECT_DOUBLE_EQ(none.pValue, 1.0);
}

TEST(Backtest, FormulaProblems) {
  struct Case {
    std::string formula;
    bool refused;
  };
  const Case cases[] = {
      {"", true},
      {" \t", true},
      {"A+B", false},
      {"(a*b-c)/7", false},
      {"A+", true},
      {"(A+B", true},
      {"A+B)", true},
      {std::string(kLongestBacktestFormula + 1, '1'), true},
      {std::string(kLongestBacktestFormula, '1'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BacktestFormulaProblem(c.formula).has_value(), c.refused) << "\"" << c.formula.substr(0, 20) << "\"";
}

}  // namespace
}  // namespace stellix

namespace stellix {
namespace {

TEST(Backtest, TheGridExportsAsCsvWithAByteOrderMark) {
  BacktestResult result;
  result.periods.push_back({"2024001", "01 02 ", "02", true, 2, {}, {}});
  result.periods.push_back({"2024002", "a,\"b\"", "龙", false, 0, {}, {}});
  EXPECT_EQ(BacktestCsv(result),
            "\xEF\xBB\xBF"
            "期号,预测,开奖,命中,覆盖\r\n"
            "2024001,01 02 ,02,对,2\r\n"
            "2024002,\"a,\"\"b\"\"\",龙,错,0\r\n");
}

}  // namespace
}  // namespace stellix

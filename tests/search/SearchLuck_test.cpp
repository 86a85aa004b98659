#include "search/SearchLuck.h"
#include "support/BinomialTail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace stellix {
namespace {

CandidateSettings Reading(PredictKind kind, int count, double minimum) {
  CandidateSettings reading;
  reading.kind = kind;
  reading.predictKind = kind;
  reading.count = count;
  reading.minimum = minimum;
  return reading;
}

TEST(SearchLuck, TheLuckyChanceIsTheBinomialTailAboveTheMinimum) {
  struct Case {
    PredictKind kind;
    int count;
    double minimum;
    int periods;
    double share;
    int leastHits;  // the fewest hits whose accuracy exceeds the minimum
  };
  const Case cases[] = {
      {PredictKind::Numbers, 20, 70, 18, 20.0 / 49, 13},  // 12 of 18 is 66.67 %
      {PredictKind::Numbers, 20, 50, 18, 20.0 / 49, 10},  // 9 of 18 is exactly 50: not above
      {PredictKind::Zodiac, 6, 60, 10, 0.5, 7},
      {PredictKind::Head, 2, 70, 8, 0.4, 6},
      {PredictKind::Tail, 4, 40, 5, 0.4, 3},
      {PredictKind::Colour, 2, 90, 12, 2.0 / 3, 11},
      {PredictKind::Numbers, 60, 70, 18, 1.0, 13},  // a count past the items covers them all
      {PredictKind::Tail, 0, 70, 18, 0.1, 13},      // ... and below 1 reads as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PredictKindCommandName(c.kind)) + " " + std::to_string(c.count));
    const CandidateSettings reading = Reading(c.kind, c.count, c.minimum);
    EXPECT_DOUBLE_EQ(AverageShare(c.kind, c.count), c.share);
    EXPECT_NEAR(LuckyQualifyingChance(reading, c.periods), test::BinomialAtLeast(c.periods, c.leastHits, c.share),
                1e-12);
    EXPECT_NEAR(ExpectedByLuck(2800, reading, c.periods), 2800 * test::BinomialAtLeast(c.periods, c.leastHits, c.share),
                1e-8);
  }
  // The search tab's defaults: 0.70 % of candidates, about 19.7 of 2800.
  const CandidateSettings defaults = Reading(PredictKind::Numbers, 20, 70);
  EXPECT_NEAR(LuckyQualifyingChance(defaults, 18), 0.0070, 0.00005);
  EXPECT_NEAR(ExpectedByLuck(2800, defaults, 18), 19.7, 0.05);
  // Nothing verified, or a minimum nothing exceeds: no lucky candidate.
  EXPECT_EQ(ExpectedByLuck(2800, defaults, 0), 0);
  EXPECT_EQ(ExpectedByLuck(2800, Reading(PredictKind::Numbers, 20, 100), 18), 0);
}

// Random formulas played out: each candidate predicts `count` of the
// items at random in every period against a random item drawn; the number
// of candidates that exceed the minimum must sit within four standard
// deviations of the binomial count the figure predicts.
TEST(SearchLuck, ASeededSimulationOfRandomPredictionsMatchesTheExpectedCount) {
  struct Case {
    PredictKind kind;
    int count;
    double minimum;
    int periods;
  };
  const Case cases[] = {
      {PredictKind::Numbers, 20, 70, 18}, {PredictKind::Zodiac, 6, 70, 18}, {PredictKind::Colour, 2, 80, 10}};
  std::mt19937_64 random(20250601);
  constexpr int kCandidates = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(PredictKindCommandName(c.kind));
    const int items = KindItems(c.kind);
    const CandidateSettings reading = Reading(c.kind, c.count, c.minimum);
    const int least = c.periods - reading.MostMissesToQualify(c.periods);
    std::vector<int> all(static_cast<std::size_t>(items));
    std::iota(all.begin(), all.end(), 0);
    int lucky = 0;
    for (int candidate = 0; candidate < kCandidates; ++candidate) {
      int hits = 0;
      for (int period = 0; period < c.periods; ++period) {
        std::shuffle(all.begin(), all.end(), random);
        const int drawn = std::uniform_int_distribution<int>(0, items - 1)(random);
        hits += std::find(all.begin(), all.begin() + c.count, drawn) != all.begin() + c.count ? 1 : 0;
      }
      lucky += hits >= least ? 1 : 0;
    }
    const double p = LuckyQualifyingChance(reading, c.periods);
    const double expected = ExpectedByLuck(kCandidates, reading, c.periods);
    const double spread = std::sqrt(kCandidates * p * (1 - p));
    EXPECT_GT(expected, 20) << "a case with too few lucky candidates tests little";
    EXPECT_NEAR(lucky, expected, 4 * spread);
  }
}

TEST(SearchLuck, TheStatusSaysWhetherTheListBeatsLuck) {
  EXPECT_FALSE(ClearlyAboveLuck(28, 19.7));  // P(Poisson(19.7) >= 28) is about 4 %
  EXPECT_TRUE(ClearlyAboveLuck(35, 19.7));
  EXPECT_FALSE(ClearlyAboveLuck(0, 0));
  EXPECT_TRUE(ClearlyAboveLuck(1, 0));
  EXPECT_EQ(SearchLuckText(2800, 28, 19.7, 70),
            "已试 2800 个公式，列出 28 个；纯靠运气约 19.7 个会超过 70%，列出的不比运气多");
  EXPECT_EQ(SearchLuckText(2800, 40, 19.7, 72.5),
            "已试 2800 个公式，列出 40 个；纯靠运气约 19.7 个会超过 72.5%，明显多于运气");
}

}  // namespace
}  // namespace stellix

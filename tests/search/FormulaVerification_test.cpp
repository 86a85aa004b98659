/*
 * These tests check formula verification over draw histories: which basis and target rows pair up,
 * how hits, misses and end runs are tallied, how accuracy is rounded and judged against settings,
 * and that giving up early agrees with a full run. They also check that the next prediction
 * matches the text path and how a period-count text is read. Most cases use a formula without
 * letters, and DrawsForPattern picks each target row's special so that a chosen hit/miss pattern
 * comes out. Verify wraps VerifyFormula and counts the periods its callback reports.
 */
#include "search/FormulaVerification.h"

#include <gtest/gtest.h>

#include "search/PeriodCount.h"
#include "search/SearchSettings.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::DrawsWithSpecials;
using test::Table2024;

// A formula without letters predicts the same numbers from every draw, so
// the target specials alone decide hit and miss.
constexpr const char* kConstantFormula = "1+1";

// The draw text passed here cannot change the result, because the formula has no letters to read
// from it.
std::string ConstantPrediction() { return PredictFromDraw(kConstantFormula, "01020304050607", 20, "", *Table2024()); }

// Draws whose verified periods give `pattern` (oldest target first, 'H' a
// hit, 'M' a miss) for the constant formula at P = pattern length + 2.
DrawRows DrawsForPattern(const std::string& pattern) {
  const std::string prediction = ConstantPrediction();
  // The first two characters of the prediction are a predicted number, so a target with this
  // special is a hit.
  const int hit = std::stoi(prediction.substr(0, 2));
  // The smallest number from 1 whose two-digit text appears nowhere in the prediction, so a target
  // with this special is a miss.
  int miss = 1;
  while (prediction.find(test::TwoDigits(miss)) != std::string::npos) ++miss;
  std::vector<int> specials;
  const std::size_t n = pattern.size();
  // Rows are newest first, so the pattern is read backwards; for "HM" the specials are miss, hit,
  // then the two below, giving 4 draws and P = 4.
  for (std::size_t row = 0; row < n; ++row) specials.push_back(pattern[n - 1 - row] == 'H' ? hit : miss);
  // With n + 2 rows and P = n + 2, targets are rows 1..n and bases rows 2..n+1, so this row is
  // only ever a basis and its own special never counts.
  specials.push_back(miss);  // the oldest basis row
  specials.push_back(hit);   // row P: never used
  return DrawsWithSpecials(specials);
}

// Pairs the tally with how many periods the callback saw, which the tally alone may not show once
// verification is abandoned.
struct Tallied {
  VerificationTally tally;
  int periodsSeen = 0;
};

// An empty mostMisses means verification runs to the end; the prediction output is thrown away.
Tallied Verify(const DrawRows& draws, int periods, std::optional<int> mostMisses = {}) {
  std::string prediction;
  Tallied result;
  result.tally = VerifyFormula(kConstantFormula, draws, *Table2024(), PredictKind::Numbers, 20, periods, prediction,
                               mostMisses, [&](const VerifiedPeriod&) { ++result.periodsSeen; });
  return result;
}

TEST(FormulaVerification, TwentyPeriodsVerifyBasisRows19To2AgainstTargetRows18To1) {
  std::vector<int> specials;
  for (int i = 0; i < 25; ++i) specials.push_back(i + 1);
  const DrawRows draws = DrawsWithSpecials(specials);
  std::vector<std::pair<std::string, std::string>> pairs;  // basis period, target period
  std::string prediction;
  const VerificationTally tally =
      VerifyFormula("A+B", draws, *Table2024(), PredictKind::Numbers, 20, 20, prediction, std::nullopt,
                    [&](const VerifiedPeriod& p) { pairs.emplace_back(p.basis.period, p.target.period); });
  // P = 20 leaves P - 2 = 18 pairs; rows 21 to 25 lie beyond P and are never read.
  ASSERT_EQ(pairs.size(), 18u);
  EXPECT_EQ(tally.hits + tally.misses, 18);
  EXPECT_EQ(pairs.front(), std::make_pair(draws[18].period, draws[17].period));  // rows 19 and 18
  EXPECT_EQ(pairs.back(), std::make_pair(draws[1].period, draws[0].period));     // rows 2 and 1
  for (const auto& [basis, target] : pairs) EXPECT_NE(basis, draws[19].period);  // row 20 unused
}

TEST(FormulaVerification, PeriodsBelowThreeOrBeyondTheDrawsVerifyOnlyWhatExists) {
  const DrawRows draws = DrawsForPattern("HHH");  // 5 draws
  // Below 3, P - 2 is zero or negative, so no pair exists and accuracy stays undefined rather than
  // 0.
  for (int periods : {-5, 0, 1, 2}) {
    const Tallied result = Verify(draws, periods);
    EXPECT_EQ(result.periodsSeen, 0) << periods;
    EXPECT_FALSE(AccuracyOf(result.tally).has_value()) << periods;
  }
  // Only 5 draws exist, so asking for 50 periods verifies the same 3 pairs that P = 5 would.
  EXPECT_EQ(Verify(draws, 50).periodsSeen, 3);
  EXPECT_EQ(VerifiedPeriods(50, draws), 3);
}

TEST(FormulaVerification, RunsBelongToTheEndOfTheVerification) {
  struct Case {
    const char* pattern;
    int hits, misses, hitRun, missRun;
    const char* accuracy;
  };
  // The runs count only the streak at the end: "MHHHHHHHMMH" ends in one hit, so hitRun is 1 and
  // missRun 0, and 8 of 11 gives 72.73.
  const Case cases[] = {
      {"HHHHHHHHHHHHMMMMM", 12, 5, 0, 5, "70.59"},  {"MHHHHHHHMMH", 8, 3, 1, 0, "72.73"},
      {"HHHHHHHHHHHHHHHHHH", 18, 0, 18, 0, "100"},  {"MMMHHHHHHHHHHHHHHH", 15, 3, 15, 0, "83.33"},
      {"HHHHHHHHHHHHHHHMMM", 15, 3, 0, 3, "83.33"}, {"HHHHHHHMMM", 7, 3, 0, 3, "70"},
  };
  for (const Case& c : cases) {
    const DrawRows draws = DrawsForPattern(c.pattern);
    const Tallied result = Verify(draws, static_cast<int>(std::string(c.pattern).size()) + 2);
    EXPECT_EQ(result.tally.hits, c.hits) << c.pattern;
    EXPECT_EQ(result.tally.misses, c.misses) << c.pattern;
    EXPECT_EQ(result.tally.hitRun, c.hitRun) << c.pattern;
    EXPECT_EQ(result.tally.missRun, c.missRun) << c.pattern;
    ASSERT_TRUE(AccuracyOf(result.tally)) << c.pattern;
    EXPECT_EQ(AccuracyText(*AccuracyOf(result.tally)), c.accuracy) << c.pattern;
  }
}

TEST(FormulaVerification, AccuracyRoundsToHundredthsHalfAwayFromZeroAsAFloat) {
  struct Case {
    int hits, misses;
    float accuracy;
    const char* text;
  };
  const Case cases[] = {
      {14, 4, 77.78f, "77.78"}, {12, 5, 70.59f, "70.59"}, {1, 31, 3.13f, "3.13"},  // 3.125 rounds up
      {4, 1, 80.f, "80"},       {3, 0, 100.f, "100"},     {0, 7, 0.f, "0"},
      {1, 2, 33.33f, "33.33"},  {2, 1, 66.67f, "66.67"},  {1, 7, 12.5f, "12.5"},
  };
  for (const Case& c : cases) {
    const std::optional<float> accuracy = AccuracyOf(c.hits, c.misses);
    ASSERT_TRUE(accuracy);
    EXPECT_EQ(*accuracy, c.accuracy) << c.hits << "/" << c.misses;
    EXPECT_EQ(AccuracyText(*accuracy), c.text);
  }
  // With no periods there is nothing to divide by, so accuracy is absent rather than 0.
  EXPECT_FALSE(AccuracyOf(0, 0).has_value());
}

TEST(FormulaVerification, QualificationNeedsMoreThanTheMinimumAndTheCheckedRun) {
  CandidateSettings settings;
  settings.minimum = 70;
  // Qualifying needs accuracy strictly above the minimum, so equal is not enough.
  EXPECT_FALSE(settings.Qualifies(70.f, 0, 0));  // equal to the minimum
  EXPECT_TRUE(settings.Qualifies(70.59f, 0, 0));
  EXPECT_FALSE(settings.Qualifies(std::nullopt, 0, 0));
  // A negative minimum lets 0 % pass, but an absent accuracy still fails.
  settings.minimum = -1;
  EXPECT_FALSE(settings.Qualifies(std::nullopt, 0, 0));  // undefined never qualifies
  EXPECT_TRUE(settings.Qualifies(0.f, 0, 5));

  settings.minimum = 70;
  // A set run limit needs the end run to reach it; 2 passes and 1 fails.
  settings.leastMissRun = 2;
  EXPECT_TRUE(settings.Qualifies(72.22f, 0, 2));
  EXPECT_FALSE(settings.Qualifies(72.22f, 0, 1));
  settings.leastMissRun.reset();
  settings.leastHitRun = 3;
  EXPECT_TRUE(settings.Qualifies(72.22f, 3, 0));
  EXPECT_FALSE(settings.Qualifies(72.22f, 2, 0));
  settings.leastHitRun = 0;
  EXPECT_TRUE(settings.Qualifies(72.22f, 0, 4));  // a limit of 0 always passes
}

TEST(FormulaVerification, GivingUpEarlyNeverChangesWhetherACandidateQualifies) {
  CandidateSettings settings;
  settings.minimum = 70;
  EXPECT_EQ(settings.MostMissesToQualify(18), 5);  // 13 of 18 = 72.22, 12 of 18 = 66.67
  EXPECT_EQ(settings.MostMissesToQualify(17), 5);  // 12 of 17 = 70.59
  EXPECT_EQ(settings.MostMissesToQualify(10), 2);  // 7 of 10 = 70 is not enough
  // With no periods, or a minimum no count can exceed, the answer is -1.
  EXPECT_EQ(settings.MostMissesToQualify(0), -1);
  settings.minimum = 100;
  EXPECT_EQ(settings.MostMissesToQualify(18), -1);

  // Every pattern of 10 periods: abandoned exactly when a full verification
  // would not qualify on accuracy, and never later than the deciding miss.
  settings.minimum = 70;
  const int mostMisses = settings.MostMissesToQualify(10);
  // 2^10 = 1024 covers every hit/miss pattern of 10 periods; bit i sets the i-th oldest target.
  for (int bits = 0; bits < 1024; ++bits) {
    std::string pattern;
    for (int i = 0; i < 10; ++i) pattern += (bits >> i & 1) ? 'H' : 'M';
    const DrawRows draws = DrawsForPattern(pattern);
    const Tallied full = Verify(draws, 12);
    const Tallied early = Verify(draws, 12, mostMisses);
    const bool qualifiesFully = settings.Qualifies(AccuracyOf(full.tally), full.tally.hitRun, full.tally.missRun);
    // The limit from MostMissesToQualify is exactly where accuracy stops exceeding 70 %, so
    // abandoning and failing must coincide.
    EXPECT_EQ(!early.tally.abandoned, qualifiesFully) << pattern;
    if (early.tally.abandoned) {
      // Abandoning happens at the first miss past the limit, here 2 + 1 = 3 misses.
      EXPECT_EQ(early.tally.misses, mostMisses + 1) << pattern;
    } else {
      // A run that was not abandoned must end with the same run as the full one.
      EXPECT_EQ(early.tally.missRun, full.tally.missRun) << pattern;
    }
  }
}

// The next prediction of a listed row: the compiled formula's text where it
// covers the newest draw, the text path's elsewhere, the same either way.
TEST(FormulaVerification, TheNextPredictionIsTheTextPathsOnTheNewestDraw) {
  const DrawRows draws = DrawsWithSpecials({7, 33, 12});
  DrawRows oddDraws = draws;
  oddDraws.front().cells[2] = "5";  // not seven two-digit numbers: the text path
  for (const DrawRows* rows : {&draws, static_cast<const DrawRows*>(&oddDraws)})
    for (const char* formula : {"A3B*2-C", "ABCDEFGABCDEFG/7", "1+1", "A", "(A+B)*2", "A/0"})
      for (PredictKind kind : kPredictKinds) {
        const int count = kind == PredictKind::Numbers ? 20 : 4;
        // The text is filled in beforehand so a result appended to it, rather than written over
        // it, would fail the comparison.
        std::string next = "left over";
        PredictNext(formula, *rows, *Table2024(), kind, count, next);
        std::string expected;
        PredictFromDraw(formula, rows->front().DrawText(), count, kind, *Table2024(), expected);
        EXPECT_EQ(next, expected) << formula;
      }
  std::string none = "left over";
  // With no draws the expected text is what the text path gives for an empty draw.
  PredictNext("A+B", DrawRows{}, *Table2024(), PredictKind::Numbers, 20, none);
  std::string expected;
  PredictFromDraw("A+B", "", 20, PredictKind::Numbers, *Table2024(), expected);
  EXPECT_EQ(none, expected);
}

TEST(PeriodCount, ATextAboveTheDrawsIsRewrittenToThem) {
  struct Case {
    const char* text;
    std::size_t draws;
    int periods;
    bool rewritten;
    const char* textAfter;
  };
  // Periods are truncated, so 19.9 reads as 19. A text is rewritten to the draw count when it
  // exceeds it, except for an excess as tiny as in 25.00000001. A non-number reads as 0 and is
  // kept, and so is a negative count.
  const Case cases[] = {
      {"20", 100, 20, false, "20"},
      {"30", 25, 25, true, "25"},
      {"25.00000001", 25, 25, false, "25.00000001"},
      {"25.001", 25, 25, true, "25"},
      {"19.9", 100, 19, false, "19.9"},
      {"abc", 10, 0, false, "abc"},
      {"5", 0, 0, true, "0"},
      {"", 0, 0, false, ""},
      {"-3", 10, -3, false, "-3"},
  };
  for (const Case& c : cases) {
    const PeriodCount count = ReadPeriodCount(c.text, c.draws);
    EXPECT_EQ(count.periods, c.periods) << c.text;
    EXPECT_EQ(count.rewritten, c.rewritten) << c.text;
    EXPECT_EQ(count.text, c.textAfter) << c.text;
  }
}

}  // namespace
}  // namespace stellix

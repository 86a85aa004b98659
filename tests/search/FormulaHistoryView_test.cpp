/*
 * Checks the history that a formula is given over recent periods. Each line predicts a draw's
 * special number from the draw one row older. The text ends with hit and miss counts, an accuracy
 * with its chance level and p-value, and the next prediction made from the newest draw. It also
 * checks that a rebuild takes its kind, count and period from SearchSettings and clamps an
 * oversized period. It covers how a stored favourite maps back to a kind, and how SearchSettings
 * parses its texts and keeps the two run limits apart.
 */
#include "search/FormulaHistoryView.h"

#include <gtest/gtest.h>

#include "text/NumberText.h"
#include "search/FavouriteRecall.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::DrawsWithSpecials;
using test::Table2024;

// Overlapping occurrences are counted too, because each search resumes one byte past the last
// find.
std::size_t CountOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(FormulaHistoryView, TextOfTwoPeriodsExactly) {
  // Rows 1..4: specials 05, 17, 30, 49. At P 4 rows 3 and 2 are the bases.
  const DrawRows draws = DrawsWithSpecials({5, 17, 30, 49});
  // Each prediction uses the draw one row older than its target. draws[2] predicts row 1's special
  // 17, draws[1] predicts row 0's 05, and draws[0], the newest, gives the next prediction.
  const std::string p3 = PredictFromDraw("A+B", draws[2].DrawText(), 20, "", *Table2024());
  const std::string p2 = PredictFromDraw("A+B", draws[1].DrawText(), 20, "", *Table2024());
  const std::string next = PredictFromDraw("A+B", draws[0].DrawText(), 20, "", *Table2024());
  const bool hit17 = p3.find("17") != std::string::npos;
  const bool hit05 = p2.find("05") != std::string::npos;
  const int hits = hit17 + hit05;

  const FormulaHistory history = BuildFormulaHistory("A+B", draws, *Table2024(), PredictKind::Numbers, 20, 4);
  // The text lists the oldest line first, each ended by CRLF. Then come a blank line, the counts
  // line, another blank line and the next prediction. Four periods yield only two lines.
  const std::string expected = "2024099 计划号码： " + p3 + "  特码：17  " + (hit17 ? "√" : "×") + "\r\n" +
                               "2024100 计划号码： " + p2 + "  特码：05  " + (hit05 ? "√" : "×") + "\r\n" +
                               "\r\n当前正确期数：" + std::to_string(hits) + "，错误期数：" + std::to_string(2 - hits) +
                               "，当前准确率：" +
                               (hits == 2   ? "100"
                                : hits == 1 ? "50"
                                            : "0") +
                               "%" +
                               // Both predictions cover 20 of the 49 numbers: chance 20/49; p is
                               // (20/49)^2 for two hits, 1 - (29/49)^2 for one, 1 for none.
                               "（机会水平 40.82%，p " +
                               (hits == 2   ? "0.17"
                                : hits == 1 ? "0.65"
                                            : "1") +
                               "）" + "\r\n\r\n下期号码：" + next;
  EXPECT_EQ(history.text, expected);
  ASSERT_EQ(history.rows.size(), 2u);
  EXPECT_EQ(history.rows[0].period, "2024100");  // the list holds the newest target on top
  EXPECT_EQ(history.next, next);
}

TEST(FormulaHistoryView, TwentyPeriodsGiveEighteenLinesFromRow18ToRow1) {
  std::vector<int> specials;
  // Specials 1 to 30 on 30 draws. 20 periods give 20 - 2 = 18 lines, the oldest built from
  // draws[17].
  for (int i = 0; i < 30; ++i) specials.push_back(i % 49 + 1);
  const DrawRows draws = DrawsWithSpecials(specials);
  for (PredictKind kind : kPredictKinds) {
    const FormulaHistory history =
        BuildFormulaHistory("A3B*2-C", draws, *Table2024(), kind, DefaultReferenceCount(kind), 20);
    ASSERT_EQ(history.rows.size(), 18u);
    EXPECT_EQ(history.hits + history.misses, 18);
    // One CRLF ends each of the 18 lines and three more frame the counts line, 21 in all, with
    // none trailing the text.
    EXPECT_EQ(CountOf(history.text, "\r\n"), 18u + 3u);
    EXPECT_TRUE(history.text.starts_with(draws[17].period + " 计划号码： "));
    const std::string lastLine = draws[0].period + " 计划号码： ";
    EXPECT_NE(history.text.find("\r\n" + lastLine), std::string::npos);
    EXPECT_FALSE(history.text.ends_with("\r\n"));
    for (const HistoryRow& row : history.rows) {
      // The mark agrees with the substring test and the actual value is the kind's.
      EXPECT_EQ(row.hit, row.prediction.find(row.actual) != std::string::npos);
      EXPECT_NE(history.text.find("  特码：" + row.actual + "  " + (row.hit ? "√" : "×")), std::string::npos);
    }
  }
}

TEST(FormulaHistoryView, BelowThreePeriodsShowsNoAccuracyFigure) {
  const DrawRows draws = DrawsWithSpecials({5, 17, 30, 49});
  // Periods of 2, 0 or -1 all leave no line to judge, so the accuracy shows as 无 while the next
  // prediction is still made.
  for (int periods : {2, 0, -1}) {
    const FormulaHistory history = BuildFormulaHistory("A+B", draws, *Table2024(), PredictKind::Zodiac, 6, periods);
    EXPECT_TRUE(history.rows.empty());
    EXPECT_FALSE(history.accuracy.has_value());
    EXPECT_EQ(history.text, "\r\n当前正确期数：0，错误期数：0，当前准确率：无\r\n\r\n下期号码：" + history.next);
    // For the zodiac kind the prediction is asked for with 生肖 as its fourth argument, where the
    // numbers kind passes an empty text.
    EXPECT_EQ(history.next, PredictFromDraw("A+B", draws[0].DrawText(), 6, "生肖", *Table2024()));
  }
  // No draw at all: the next prediction is made from the empty draw text.
  const FormulaHistory empty = BuildFormulaHistory("A+B", {}, *Table2024(), PredictKind::Numbers, 20, 20);
  EXPECT_EQ(empty.next, PredictFromDraw("A+B", "", 20, "", *Table2024()));
}

TEST(FormulaHistoryView, RebuildReadsTheSearchSettingsAndRewritesAnOversizedPeriodCount) {
  std::vector<int> specials;
  // Twelve draws meet a period count of 30. The rebuild clamps the box to 12, which gives 12 - 2 =
  // 10 lines, and uses the head kind's count of 3 from the settings.
  for (int i = 0; i < 12; ++i) specials.push_back(i * 4 + 1);
  const DrawRows draws = DrawsWithSpecials(specials);
  SearchSettings settings;
  settings.SelectKind(PredictKind::Head);
  settings.SetReferenceCount(PredictKind::Head, "3");
  settings.SetPeriodCount("30");
  PeriodCount period;
  const FormulaHistory history = RebuildFormulaHistory("A*B", draws, *Table2024(), settings, &period);
  EXPECT_TRUE(period.rewritten);
  EXPECT_EQ(settings.Values().periodCountText, "12");  // rewritten before the lines are built
  EXPECT_EQ(history.rows.size(), 10u);
  EXPECT_EQ(history.text, BuildFormulaHistory("A*B", draws, *Table2024(), PredictKind::Head, 3, 12).text);
}

TEST(FavouriteRecall, SetsTheKindOfTheCategoryItsReferenceCountAndTheFormula) {
  struct Case {
    const char* category;
    PredictKind kind;
  };
  const Case cases[] = {
      {"搜索特码", PredictKind::Numbers}, {"搜索生肖", PredictKind::Zodiac},   {"搜特码头号", PredictKind::Head},
      {"搜特码尾号", PredictKind::Tail},  {"搜特码波色", PredictKind::Colour}, {"搜索波色", PredictKind::Colour},
      {"", PredictKind::Colour}};
  // Both colour categories, and an empty category, map to the colour kind.
  for (const Case& c : cases) EXPECT_EQ(SearchKindOfCategory(c.category), c.kind) << c.category;

  SearchSettings settings;
  const auto recall = RecallFavourite({"搜索生肖", "A+B", "6x"}, 27);
  ASSERT_TRUE(recall);
  EXPECT_EQ(recall->formula, "A+B");
  // Applying the recall selects the category's kind and stores its count text under that kind
  // alone.
  ApplyRecall(*recall, settings);
  EXPECT_EQ(settings.Values().kind, PredictKind::Zodiac);
  EXPECT_EQ(settings.Values().ReferenceCountText(PredictKind::Zodiac), "6x");  // the stored text, unconverted
  EXPECT_EQ(settings.Values().ReferenceCountText(PredictKind::Numbers), "20");

  EXPECT_FALSE(RecallFavourite({"搜索生肖", "A+B", "6"}, 26).has_value());  // fewer than 27 draws
}

TEST(SearchSettings, RunLimitsExcludeEachOtherAndCountsAreReadPerCandidate) {
  SearchSettings settings;
  settings.SetHitRunChecked(true);
  settings.SetMissRunChecked(true);
  // Checking the miss run after the hit run unchecks the hit run: the later check wins.
  EXPECT_FALSE(settings.Values().hitRunChecked);
  EXPECT_TRUE(settings.Values().missRunChecked);
  settings.SetMissRunChecked(false);
  EXPECT_FALSE(settings.Values().hitRunChecked);  // clearing changes nothing else

  settings.SelectKind(PredictKind::Tail);
  settings.SetReferenceCount(PredictKind::Tail, "5.9");
  settings.SetMinimumAccuracy("abc");
  settings.SetMissRunChecked(true);
  settings.SetLeastMissRun("2");
  // ReadForCandidate parses the texts for one candidate against 100 draws. The unparsable minimum
  // reads as 0, the period count stays at its default 20, and the unchecked hit run gives no
  // limit.
  const CandidateSettings read = settings.ReadForCandidate(100);
  EXPECT_EQ(read.predictKind, PredictKind::Tail);
  EXPECT_EQ(read.count, 5);  // truncated toward zero
  EXPECT_EQ(read.minimum, 0);
  EXPECT_EQ(read.period.periods, 20);
  EXPECT_FALSE(read.leastHitRun.has_value());
  EXPECT_EQ(read.leastMissRun, 2.0);
}

TEST(SearchSettings, APlanVerificationClampsThePeriodCountToTheDraws) {
  // Selecting a plan writes the number of draws into the formula search's
  // period box when the box asks for more, as the search does itself.
  SearchSettings settings;
  settings.SetPeriodCount("30");
  const std::uint64_t before = settings.Version();
  // 30 asks for more than the 25 draws, so the box is rewritten and the version bumped. A count
  // already within the draws, or a larger draw count, leaves both text and version alone.
  const PeriodCount clamped = settings.ClampPeriodCount(25);
  EXPECT_TRUE(clamped.rewritten);
  EXPECT_EQ(settings.Values().periodCountText, "25");
  EXPECT_NE(settings.Version(), before);  // a running search reads it anew

  const std::uint64_t unchanged = settings.Version();
  EXPECT_FALSE(settings.ClampPeriodCount(25).rewritten);
  EXPECT_FALSE(settings.ClampPeriodCount(100).rewritten);
  EXPECT_EQ(settings.Values().periodCountText, "25");
  EXPECT_EQ(settings.Version(), unchanged);
}

}  // namespace
}  // namespace stellix

/*
 * Tests VerifyPlan and ShowPlanRow, which run a five-formula plan over the draw history and turn
 * the resulting grid into chart texts. Row 0 of the grid is the prediction made from the newest
 * draw. Each later row i shows draw i-1 and holds the predictions computed from draw i, the draw
 * before it. Column 0 holds the period, column 1 the special-number cell, columns 2 to 6 a hit or
 * miss mark for each field, and column 7 the five predictions joined in plan-text form.
 * ShowPlanRow takes a 1-based grid row and gives its period label and, when column 7 parses, the
 * split chart texts.
 */
#include "plans/PlanVerification.h"

#include <gtest/gtest.h>

#include "plans/PlanText.h"
#include "search/ChanceLevel.h"
#include "search/FormulaVerification.h"
#include "text/TextCut.h"
#include "support/DrawBuilders.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::DrawRun;
using test::HistoryOfTexts;
using test::Table2024;

// The special number of a draw with one, as a number.
int SpecialNumberOf(const DrawRecord& draw) { return std::stoi(draw.ActualValue(PredictKind::Numbers)); }

// Formulas that read the base draw, so that every row's predictions depend on
// which draw they were computed from.
constexpr const char* kDrawPlan = "|G+A|G*2|A-B|G|B+C";

// Rebuilds column 7 independently of VerifyPlan. It predicts each of the five formulas from the
// base draw, using that slot's count and kind, and prefixes each prediction with "|" so the result
// parses back with ParsePlanText. It dereferences the parse result, so planText must be a valid
// plan.
std::string HiddenColumnFor(std::string_view planText, const DrawRecord& base) {
  const PlanFormulas formulas = *ParsePlanText(planText);
  std::string column;
  for (std::size_t k = 0; k < 5; ++k)
    column += "|" + PredictFromDraw(formulas[k], base.DrawText(), kPlanSlots[k].count,
                                    PredictKindText(kPlanSlots[k].kind), *Table2024());
  return column;
}

// With 30 draws and 20 periods, the grid has the prediction row plus 19 verified rows, and row i
// is computed from draws[i].
TEST(VerifyPlan, TwentyRowsAtP20PredictionRowFirstEachRowFromTheDrawBefore) {
  const DrawSnapshot draws = DrawRun(30);
  const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 20);
  ASSERT_TRUE(verification);
  ASSERT_EQ(verification->rows.size(), 20u);  // the prediction row and 19 verified periods

  const VerificationRow& prediction = verification->rows[0];
  const char* texts[] = {"等待开奖...", "未开..", "Stel", "lix", "泄", "漏", "图"};
  EXPECT_EQ(prediction[0], (VerificationCell{"等待开奖...", std::nullopt, std::nullopt}));
  for (int column = 1; column <= 6; ++column)
    EXPECT_EQ(prediction[column], (VerificationCell{texts[column], RgbColour{0, 255, 0}, RgbColour{255, 128, 0}}))
        << column;
  // The prediction row has no draw to show, so only its hidden column depends on the data, and it
  // comes from the newest draw.
  EXPECT_EQ(prediction[7].text, HiddenColumnFor(kDrawPlan, (*draws)[0]));

  for (std::size_t i = 1; i < 20; ++i) {
    const VerificationRow& row = verification->rows[i];
    EXPECT_EQ(row[0].text, (*draws)[i - 1].period);
    EXPECT_EQ(row[7].text, HiddenColumnFor(kDrawPlan, (*draws)[i])) << "grid row " << i + 1;
    // kDrawPlan reads the draw's letters, so predicting from the shown draw instead of the one
    // before it would give a different text and fail this check.
    EXPECT_NE(row[7].text, HiddenColumnFor(kDrawPlan, (*draws)[i - 1]));
  }
  // The last row shows draws[18], the oldest draw that still has a draw before it within the 20
  // periods.
  EXPECT_EQ(verification->rows[19][0].text, "2024062");
}

// Three draws give two verified rows. 2024001 serves only as the base for 2024002's row.
TEST(VerifyPlan, MarksAndColoursFollowTheSpecialNumberOfThePredictedDraw) {
  // Formulas without letters predict the same for every draw, so the marks
  // depend on the special numbers alone.
  const std::string plan = "|12*3|12*3|12*3|12*3|12*3";
  const auto& table = *Table2024();
  // Uses the same count of 20 numbers and the same empty kind text that the numbers slot is
  // expected to use, so `numbers` matches field 1 of every row.
  const std::string numbers = PredictFromDraw("12*3", "", 20, "", table);
  const std::string heads = PredictFromDraw("12*3", "", 2, "头", table);
  ASSERT_EQ(heads, "0 1 ");
  // The first two characters of the prediction are its first two-digit number, so a special number
  // equal to it is a hit in field 1.
  const std::string inNumbers = numbers.substr(0, 2);
  std::string outOfNumbers;
  // Searches downward from 49 for a number missing from the prediction. It must also be at least
  // 20, so its head is 2, 3 or 4, none of which the head prediction "0 1 " contains.
  for (int n = 49; n >= 1 && outOfNumbers.empty(); --n) {
    const std::string text = (n < 10 ? "0" : "") + std::to_string(n);
    if (numbers.find(text) == std::string::npos && n >= 20) outOfNumbers = text;
  }
  ASSERT_FALSE(outOfNumbers.empty());

  const DrawSnapshot draws = HistoryOfTexts({{"2024003", "1,2,3,4,5,6," + inNumbers},
                                             {"2024002", "1,2,3,4,5,6," + outOfNumbers},
                                             {"2024001", "1,2,3,4,5,6,7"}});
  const auto verification = VerifyPlan(draws, Table2024(), plan, 20);
  ASSERT_TRUE(verification);
  ASSERT_EQ(verification->rows.size(), 3u);
  const VerificationRow& hitRow = verification->rows[1];
  const VerificationRow& missRow = verification->rows[2];
  EXPECT_EQ(hitRow[2], (VerificationCell{"√", RgbColour{0, 0, 255}, std::nullopt}));
  EXPECT_EQ(missRow[2], (VerificationCell{"×", RgbColour{255, 0, 0}, std::nullopt}));
  EXPECT_EQ(missRow[4].text, "×");  // a head of 2, 3 or 4 is not in "0 1 "
  // Every mark agrees with the prediction text of its field.
  for (std::size_t i = 1; i < verification->rows.size(); ++i) {
    const auto predictions = ParsePlanText(verification->rows[i][7].text);
    ASSERT_TRUE(predictions);
    for (std::size_t k = 0; k < 5; ++k) {
      // A field hits when the draw's actual value for that slot's kind appears as a substring of
      // the field's prediction text.
      const bool hit = (*predictions)[k].find((*draws)[i - 1].ActualValue(kPlanSlots[k].kind)) != std::string::npos;
      EXPECT_EQ(verification->rows[i][k + 2].text, hit ? "√" : "×") << "row " << i << " field " << k + 1;
    }
  }
}

// The special-number cell shows the number as two digits followed by its attribute texts from the
// 2024 table. Its text colour follows the number, and it has no background colour, unlike the
// prediction row.
TEST(VerifyPlan, SpecialNumberCellLosesItsBlankAndTakesTheDrawGridColour) {
  const DrawSnapshot draws =
      HistoryOfTexts({{"2024002", "10,11,12,13,14,15,7"}, {"2024001", "1,2,3,4,5,6,3"}, {"2023150", "1,2,3,4,5,6,49"}});
  const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 20);
  ASSERT_TRUE(verification);
  ASSERT_EQ(verification->rows.size(), 3u);
  // Row 1 shows 2024002, whose special number is 7. Row 2 shows 2024001, whose special number is
  // 3.
  EXPECT_EQ(verification->rows[1][1], (VerificationCell{"07木狗", RgbColour{255, 0, 0}, std::nullopt}));
  EXPECT_EQ(verification->rows[2][1].text, "03金虎");
  EXPECT_EQ(verification->rows[2][1].textColour, (RgbColour{0, 0, 255}));
}

// "1,2,3" has no seventh number. Its cell stays empty and uncoloured, and no field can match it.
TEST(VerifyPlan, ADrawWithoutNumbersIsMissedByEveryField) {
  const DrawSnapshot draws = HistoryOfTexts({{"2024002", "1,2,3"}, {"2024001", "1,2,3,4,5,6,7"}});
  const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 20);
  ASSERT_TRUE(verification);
  ASSERT_EQ(verification->rows.size(), 2u);
  EXPECT_EQ(verification->rows[1][1], (VerificationCell{"", std::nullopt, std::nullopt}));
  for (int column = 2; column <= 6; ++column) EXPECT_EQ(verification->rows[1][column].text, "×") << column;
}

// Four of these texts have too few formulas. "A|B|C|D|E" lacks the leading separator, and
// "|A|B|C|D|" ends with an empty fifth formula.
TEST(VerifyPlan, TextsOfFewerThanSixFieldsAreNoPlan) {
  const DrawSnapshot draws = DrawRun(30);
  for (const char* text : {"", "|A|B|C", "|A|B|C|D", "|A|B|C|D|", "A|B|C|D|E"})
    EXPECT_FALSE(VerifyPlan(draws, Table2024(), text, 20)) << text;
  // Empty formulas between separators still make a plan.
  EXPECT_TRUE(VerifyPlan(draws, Table2024(), "|A||C|D|E", 20));
}

struct PeriodsCase {
  int draws;
  int periods;
  // Expected grid row count, including the prediction row.
  std::size_t rows;  // grid rows including the prediction row
};

// The row count is 1 plus the number of verified pairs, and the pairs are capped at draws minus 1.
// So periods of 0 or less still give the prediction row alone, 31 or 1000 periods over 30 draws
// give 30 rows, and a single draw gives 1 row.
TEST(VerifyPlan, PeriodsOutsideTheLoadedDrawsVerifyOnlyPairsThatExist) {
  const PeriodsCase cases[] = {{30, 1, 1},   {30, 0, 1},   {30, -5, 1},    {30, 2, 2},
                               {30, 30, 30}, {30, 31, 30}, {30, 1000, 30}, {1, 20, 1}};
  for (const auto& c : cases) {
    const DrawSnapshot draws = DrawRun(c.draws);
    const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, c.periods);
    ASSERT_TRUE(verification);
    EXPECT_EQ(verification->rows.size(), c.rows) << c.draws << " draws, P " << c.periods;
    // The prediction row is always computed from the newest draw and its
    // label follows from it.
    EXPECT_EQ(verification->rows[0][7].text, HiddenColumnFor(kDrawPlan, (*draws)[0]));
    // DrawRun's newest period is the same in every case, so the next period's label does not
    // depend on the count.
    EXPECT_EQ(ShowPlanRow(*verification, 1)->periodLabel, "第 081 期");
  }
}

// Both a null snapshot and an empty row list must behave alike.
TEST(VerifyPlan, NoDrawsGiveAPredictionRowWithoutPredictions) {
  for (const DrawSnapshot& draws : {DrawSnapshot(), std::make_shared<const DrawRows>()}) {
    const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 20);
    ASSERT_TRUE(verification);
    ASSERT_EQ(verification->rows.size(), 1u);
    EXPECT_EQ(verification->rows[0][7].text, "");
    const auto chart = ShowPlanRow(*verification, 1);
    ASSERT_TRUE(chart);
    // With no newest period, the label counts from an empty period, as the "" case in PeriodLabels
    // shows.
    EXPECT_EQ(chart->periodLabel, "第 001 期");
    EXPECT_FALSE(chart->texts);  // only the period label changes
  }
}

// Row 1's label is the newest period's last three characters as a number, plus one, padded to
// three digits. For example, "2025099" gives 099+1 = 100, "2025999" gives 1000 with no truncation,
// and "71" gives 072.
TEST(ShowPlanRow, PeriodLabels) {
  const std::pair<const char*, const char*> cases[] = {{"2025071", "第 072 期"}, {"2025099", "第 100 期"},
                                                       {"2025009", "第 010 期"}, {"2025999", "第 1000 期"},
                                                       {"71", "第 072 期"},      {"", "第 001 期"}};
  for (const auto& [newest, label] : cases) {
    const DrawSnapshot draws = HistoryOfTexts({{newest, "1,2,3,4,5,6,7"}, {"2024001", "8,9,10,11,12,13,14"}});
    const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 20);
    ASSERT_TRUE(verification);
    EXPECT_EQ(ShowPlanRow(*verification, 1)->periodLabel, label) << newest;
    // A verified row shows the last three characters of its own period.
    EXPECT_EQ(ShowPlanRow(*verification, 2)->periodLabel,
              "第 " + std::string(newest).substr(std::string(newest).size() > 3 ? std::string(newest).size() - 3 : 0) +
                  " 期");
  }
}

// Builds the verification by hand, so the chart splitting is checked without running VerifyPlan.
TEST(ShowPlanRow, SplitsZodiacsAndWavesAndNamesTheBaseDraw) {
  PlanVerification verification;
  verification.draws = HistoryOfTexts({{"2024072", "1,2,3,4,5,6,7"}, {"2024071", "11,12,13,14,15,16,17"}});
  VerificationRow predictionRow;
  predictionRow[7].text = "|01 02 |鼠 牛 虎 兔 龙 |0 1 |1 2 3 4 |红 蓝 ";
  VerificationRow verifiedRow;
  verifiedRow[0].text = "2024072";
  verifiedRow[7].text = "|03 |猴 鸡 狗 猪 鼠 |2 3 |5 6 7 8 |绿 红 ";
  verification.rows = {predictionRow, verifiedRow};

  const auto first = ShowPlanRow(verification, 1);
  ASSERT_TRUE(first && first->texts);
  EXPECT_EQ(first->periodLabel, "第 073 期");
  // The heads and tails fields are joined with CRLF under their captions. The five zodiacs split
  // into the first three, the fourth and the fifth, with trailing spaces dropped. Each wave gets
  // "波" appended and the colour it names. The draw label names the base draw.
  PlanChartTexts expected{"01 02 ",
                          "参考头： 0 1 \r\n参考尾： 1 2 3 4 ",
                          "鼠 牛 虎",
                          "兔",
                          "龙",
                          "红波",
                          "蓝波",
                          RgbColour{255, 0, 0},
                          RgbColour{0, 0, 255},
                          "第 2024072 期\r\n01 02 03 04 05 06 特 07"};
  EXPECT_EQ(*first->texts, expected);

  const auto second = ShowPlanRow(verification, 2);
  ASSERT_TRUE(second && second->texts);
  EXPECT_EQ(second->periodLabel, "第 072 期");
  EXPECT_EQ(second->texts->wave1, "绿波");
  EXPECT_EQ(second->texts->wave1Colour, (RgbColour{0, 255, 0}));
  EXPECT_EQ(second->texts->wave2Colour, (RgbColour{255, 0, 0}));
  EXPECT_EQ(second->texts->zodiacs123, "猴 鸡 狗");
  // Row 2 was predicted from draw row 2, the draw before the one it shows.
  EXPECT_EQ(second->texts->drawLabel, "第 2024071 期\r\n11 12 13 14 15 16 特 17");

  // Row numbers outside 1 to rows.size() give no chart at all.
  EXPECT_FALSE(ShowPlanRow(verification, 0));
  EXPECT_FALSE(ShowPlanRow(verification, 3));
  // A malformed hidden column still yields the period label, but no texts.
  verification.rows[1][7].text = "|03 |猴|2";  // fewer than six fields
  const auto shortRow = ShowPlanRow(verification, 2);
  ASSERT_TRUE(shortRow);
  EXPECT_EQ(shortRow->periodLabel, "第 072 期");
  EXPECT_FALSE(shortRow->texts);
}

// Skipped unless a real draw file is present, and that file is read up to a fixed cutoff.
TEST(ShowPlanRow, ChartOfARealVerification) {
  if (!test::HaveRealDraws()) GTEST_SKIP() << test::NoRealDrawsMessage();
  const DrawSnapshot draws = test::LoadDrawFile(test::RealDrawFile(), test::MidJune2024);
  const auto table = NumberAttributeTable::ForYear(2025);
  const auto verification = VerifyPlan(draws, table, kDrawPlan, 150);
  ASSERT_TRUE(verification);
  ASSERT_EQ(verification->rows.size(), 150u);
  EXPECT_EQ(verification->rows[1][0].text, "2025134");
  EXPECT_EQ(verification->rows[149][0].text, (*draws)[148].period);
  const auto chart = ShowPlanRow(*verification, 1);
  ASSERT_TRUE(chart && chart->texts);
  EXPECT_EQ(chart->periodLabel, "第 135 期");
  EXPECT_EQ(chart->texts->drawLabel, "第 2025134 期\r\n07 10 11 19 25 30 特 45");
  // The verified periods cross the new year: 2025001's row is predicted
  // from 2024's last draw.
  int newYearRows = 0;
  // Exactly one verified row must show 2025001, and its base draw must be the last one of 2024.
  for (std::size_t i = 1; i < verification->rows.size(); ++i) {
    if (verification->rows[i][0].text != "2025001") continue;
    ++newYearRows;
    const auto chart = ShowPlanRow(*verification, static_cast<int>(i) + 1);
    EXPECT_EQ(chart->periodLabel, "第 001 期");
    EXPECT_TRUE(chart->texts->drawLabel.starts_with("第 2024")) << chart->texts->drawLabel;
  }
  EXPECT_EQ(newYearRows, 1);
  // Every wave label is one of the three colours, coloured as it reads.
  for (int row = 1; row <= 150; ++row) {
    const auto texts = ShowPlanRow(*verification, row)->texts;
    ASSERT_TRUE(texts);
    const RgbColour expected = texts->wave1 == "红波"   ? RgbColour{255, 0, 0}
                               : texts->wave1 == "绿波" ? RgbColour{0, 255, 0}
                                                        : RgbColour{0, 0, 255};
    EXPECT_EQ(texts->wave1Colour, expected) << row;
  }
}

// A plan's accuracy against luck: a row is a hit when any field hits, and
// its chance is the share of the 49 numbers its five predictions cover
// together, so it is at least each field's own share.
TEST(VerifyPlan, ThePlansChanceIsTheUnionOfItsFieldsCoverage) {
  // Recomputes the chance tally from the grid and compares it with VerifyPlan's own figures.
  const DrawSnapshot draws = test::LoadDrawFile(test::SampleDrawFile(), test::MidJune2024);
  const auto verification = VerifyPlan(draws, Table2024(), kDrawPlan, 30);
  ASSERT_TRUE(verification);
  ChanceTally expected;
  for (std::size_t i = 1; i < verification->rows.size(); ++i) {
    const VerificationRow& row = verification->rows[i];
    // Splitting on "|" gives six pieces, because the leading separator produces an empty first
    // piece. Field k is therefore piece k+1.
    const std::vector<std::string> fields = SplitPieces(row[kPredictionsColumn].text, "|");
    ASSERT_EQ(fields.size(), 6u);
    NumberSet together = 0;
    bool hit = false;
    for (std::size_t k = 0; k < 5; ++k) {
      const NumberSet own = CoveredNumberSet(fields[k + 1], (*draws)[i - 1], kPlanSlots[k].kind);
      together |= own;
      // A field's mark must be a hit exactly when the bit of the draw's special number is set in
      // that field's covered set.
      EXPECT_EQ(row[k + 2].text == kHitMark, ((own >> SpecialNumberOf((*draws)[i - 1])) & 1) != 0) << i << " " << k;
      hit = hit || row[k + 2].text == kHitMark;
    }
    // A row counts as a hit when any field hits. Its chance uses the size of the union of all five
    // fields' coverage.
    expected.Add(hit, CountNumbers(together));
  }
  const ChanceFigures want = expected.Figures();
  // Thirty requested periods give 29 verified rows, because the prediction row is not verified.
  EXPECT_EQ(verification->chance.periods, 29);
  EXPECT_EQ(verification->chance.hits, want.hits);
  EXPECT_EQ(verification->chance.chance, want.chance);
  EXPECT_DOUBLE_EQ(verification->chance.pValue, want.pValue);
  // The accuracy line states the hits, the misses, the percentage and the chance note, all built
  // from the same figures.
  EXPECT_EQ(PlanAccuracyText(*verification),
            "方案验证：对 " + std::to_string(want.hits) + " 期，错 " + std::to_string(29 - want.hits) + " 期，准确率 " +
                AccuracyText(*AccuracyOf(want.hits, 29 - want.hits)) + "%" + ChanceNoteText(want));
  // Nothing verified: the line says so.
  EXPECT_EQ(PlanAccuracyText(*VerifyPlan(draws, Table2024(), kDrawPlan, 1)), "方案验证：没有可验证的期数");
}

}  // namespace
}  // namespace stellix

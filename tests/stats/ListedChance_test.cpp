// The chance level and p-value shown beside a listed formula and in the
// history box are the back-test's figures of the same formula over the same
// periods.
#include <gtest/gtest.h>

#include <memory>

#include "search/FormulaHistoryView.h"
#include "search/FormulaSearch.h"
#include "stats/Backtest.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::Table2024;

DrawSnapshot SearchDraws() {
  static const DrawSnapshot draws = test::LoadDrawFile(test::SampleDrawFile(), [] { return CivilDate{2025, 12, 28}; });
  return draws;
}

TEST(ListedChance, ListedRowsAndTheHistoryBoxCarryTheBacktestFiguresOfTheSamePeriods) {
  struct Case {
    PredictKind kind;
    const char* count;
    const char* periods;
    const char* minimum;
  };
  const Case cases[] = {{PredictKind::Numbers, "20", "20", "55"},
                        {PredictKind::Zodiac, "6", "30", "60"},
                        {PredictKind::Colour, "2", "12", "75"}};
  const DrawSnapshot draws = SearchDraws();
  for (const Case& c : cases) {
    SCOPED_TRACE(PredictKindCommandName(c.kind));
    auto settings = std::make_shared<SearchSettings>();
    settings->SelectKind(c.kind);
    settings->SetReferenceCount(c.kind, c.count);
    settings->SetPeriodCount(c.periods);
    settings->SetMinimumAccuracy(c.minimum);
    FormulaSearch search(settings, [&] { return SearchInputs{draws, Table2024()}; });
    search.Start({.threads = 2, .seed = 5, .candidateLimit = 3000, .rowLimit = 6}, {});
    search.Wait();
    const std::vector<SearchRow> rows = search.Rows();
    ASSERT_FALSE(rows.empty());
    const int count = std::stoi(c.count), periods = std::stoi(c.periods);
    for (const SearchRow& row : rows) {
      SCOPED_TRACE(row.formula);
      const BacktestSummary backtest =
          RunBacktest(row.formula, *draws, *Table2024(), c.kind, count, periods, 1).summary;
      ASSERT_EQ(backtest.periods, periods - 2);
      EXPECT_EQ(backtest.accuracy, row.accuracy);
      ASSERT_TRUE(row.chance.has_value());
      EXPECT_DOUBLE_EQ(*row.chance, *backtest.chance);
      EXPECT_DOUBLE_EQ(row.pValue, backtest.pValue);
      // A listed accuracy above its chance level has a p-value below 1/2.
      EXPECT_LT(row.pValue, 0.5);

      const FormulaHistory history = BuildFormulaHistory(row.formula, *draws, *Table2024(), c.kind, count, periods);
      EXPECT_EQ(history.chance.chance, backtest.chance);
      EXPECT_DOUBLE_EQ(history.chance.pValue, backtest.pValue);
      const std::string summary = "，当前准确率：" + row.accuracyText + "%" + ChanceNoteText(history.chance) + "\r\n";
      EXPECT_NE(history.text.find(summary), std::string::npos) << history.text;
    }
  }
}

TEST(ListedChance, FiguresAreWrittenAsTheWindowsShowThem) {
  ChanceFigures figures;
  EXPECT_EQ(ChanceNoteText(figures), "");  // nothing verified: no note
  figures.periods = 18;
  figures.chance = 100.0 * 20 / 49;
  figures.pValue = 0.0312;
  EXPECT_EQ(ChanceNoteText(figures), "（机会水平 40.82%，p 0.031）");
  EXPECT_EQ(ShortPValueText(0.41), "0.41");
  EXPECT_EQ(ShortPValueText(1), "1");
  EXPECT_EQ(ShortPValueText(0.00123), "0.0012");
  EXPECT_EQ(ShortPValueText(0.0004), "<0.001");
}

}  // namespace
}  // namespace stellix

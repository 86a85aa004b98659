// The chance level and p-value shown beside a listed formula and in the
// history box are the back-test's figures of the same formula over the same
// periods.
#include <gtest/gtest.h>

#include <memory>

#include "search/FavouriteRecall.h"
#include "search/FavouriteSince.h"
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

// A favourite's figures since it was saved are the back-test's over the
// draws after its saving period, each predicted from the draw before.
TEST(ListedChance, AFavouritesFiguresSinceSavingAreTheBacktestsOverTheDrawsAfter) {
  const DrawSnapshot draws = SearchDraws();
  struct Case {
    FavouriteFormula favourite;
    int after;  // draws newer than the saving period
  };
  const Case cases[] = {{{"搜索特码", "A+B*3", "20", "2025-10-01", (*draws)[16].period}, 16},
                        {{"搜索生肖", "C-D", "6", "2025-06-01", (*draws)[40].period}, 40},
                        {{"搜特码波色", "E+F", "2", "2025-12-28", (*draws)[0].period}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.favourite.formula);
    ASSERT_EQ(DrawsAfterPeriod(*draws, c.favourite.savedPeriod), std::size_t(c.after));
    const std::optional<ChanceFigures> since = FiguresSinceSaving(c.favourite, *draws, *Table2024());
    ASSERT_TRUE(since.has_value());
    const BacktestSummary backtest = RunBacktest(c.favourite.formula, *draws, *Table2024(),
                                                 SearchKindOfCategory(c.favourite.category),
                                                 std::stoi(c.favourite.count), c.after + 2, 1)
                                         .summary;
    EXPECT_EQ(since->periods, c.after);
    EXPECT_EQ(since->hits, backtest.hits);
    EXPECT_EQ(since->chance, backtest.chance);
    EXPECT_DOUBLE_EQ(since->pValue, backtest.pValue);
  }
  // Unknown saving period or a count that is no number: nothing to show.
  EXPECT_FALSE(FiguresSinceSaving({"搜索特码", "A+B", "20", "2025-10-01", ""}, *draws, *Table2024()));
  EXPECT_FALSE(FiguresSinceSaving({"搜索特码", "A+B", "x", "2025-10-01", "2025001"}, *draws, *Table2024()));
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

  ChanceFigures since;
  since.periods = 16;
  since.hits = 7;
  since.chance = 100.0 * 20 / 49;
  since.pValue = 0.4123;
  EXPECT_EQ(FavouriteSinceText(since), "收藏后：对 7 期，错 9 期，43.8%，机会 40.8%，p 0.41");
  EXPECT_EQ(FavouriteSinceText(ChanceFigures{}), "收藏后：还没有新开奖");
  EXPECT_EQ(FavouriteSinceText(std::nullopt), "");
}

// Periods compare as numbers: a new year's first draw follows the old
// year's last, and a saving period newer than every draw leaves none after.
TEST(ListedChance, TheDrawsAfterAPeriodAreTheNewerOnesOnTop) {
  DrawRows rows(4);
  const char* periods[] = {"2026002", "2026001", "2025134", "2025133"};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].period = periods[i];
  const std::pair<const char*, std::size_t> cases[] = {{"2026002", 0}, {"2026001", 1}, {"2025134", 2}, {"2025133", 3},
                                                       {"2025001", 4}, {"2027001", 0}, {"", 0}};
  for (const auto& [period, after] : cases) EXPECT_EQ(DrawsAfterPeriod(rows, period), after) << period;
}

}  // namespace
}  // namespace stellix

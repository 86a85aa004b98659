// The trend grid on the six draws of StatFixture.h (the newest four: rows
// 2024003, 2024004, 2024005, 2024006 from the top), counted by eye, and
// against the statistics on the sample history.
#include <gtest/gtest.h>

#include "stats/ItemStatistics.h"
#include "stats/StatFixture.h"
#include "stats/TrendGrid.h"
#include "support/DrawFiles.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

struct ColumnCase {
  const char* name;
  StatItemKind kind;
  std::size_t item;
  std::vector<int> omissions;  // rows from the top, 0 where it came out
  int count;
  const char* meanOmission;
  int maxOmission;
  int maxRun;
};

class TrendColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(TrendColumnTest, OmissionsAndSummaryAsCountedByEye) {
  const ColumnCase& c = GetParam();
  const TrendGrid grid = BuildTrendGrid(test::CountedByEyeDraws(), c.kind, 4);
  ASSERT_EQ(grid.RowCount(), 4u);
  std::vector<int> omissions;
  for (std::size_t row = 0; row < grid.RowCount(); ++row) omissions.push_back(grid.Omission(row, c.item));
  EXPECT_EQ(omissions, c.omissions);
  const TrendSummary& summary = grid.Summary();
  EXPECT_EQ(summary.count[c.item], c.count);
  EXPECT_EQ(FigureText(summary.meanOmission[c.item]), c.meanOmission);
  EXPECT_EQ(summary.maxOmission[c.item], c.maxOmission);
  EXPECT_EQ(summary.maxRun[c.item], c.maxRun);
}

INSTANTIATE_TEST_SUITE_P(
    SixDraws, TrendColumnTest,
    ::testing::Values(
        // Before the range: 49 never came out (3 draws up to the top row), 10
        // came out one draw before it, 03 two draws before it.
        ColumnCase{"SpecialFortyNine", StatItemKind::Special, 48, {3, 0, 1, 0}, 2, "0.666667", 1, 1},
        ColumnCase{"SpecialTenCarriedIn", StatItemKind::Special, 9, {1, 2, 0, 1}, 1, "1.5", 2, 1},
        ColumnCase{"SpecialThreeOnlyBefore", StatItemKind::Special, 2, {2, 3, 4, 5}, 0, "4", 4, 0},
        ColumnCase{"SpecialOneNever", StatItemKind::Special, 0, {3, 4, 5, 6}, 0, "4", 4, 0},
        ColumnCase{"SpecialAtTopRow", StatItemKind::Special, 24, {0, 1, 2, 3}, 1, "1.5", 3, 1},
        ColumnCase{"RegularRunOfTwo", StatItemKind::Regular, 0, {0, 1, 0, 0}, 3, "0.25", 1, 2},
        ColumnCase{"RegularSevenOnce", StatItemKind::Regular, 6, {3, 4, 0, 1}, 1, "1.5", 2, 1},
        ColumnCase{"ZodiacDragon", StatItemKind::Zodiac, 4, {0, 0, 1, 0}, 3, "0.25", 1, 2},
        ColumnCase{"ParityDrawFortyNine", StatItemKind::Parity, 2, {3, 0, 1, 0}, 2, "0.666667", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrendGrid, RowsRunOldestFirstWithTheItemsOut) {
  const TrendGrid special = BuildTrendGrid(test::CountedByEyeDraws(), StatItemKind::Special, 4);
  std::vector<std::string> periods, out;
  std::vector<int> single;
  for (std::size_t row = 0; row < special.RowCount(); ++row) {
    periods.push_back(special.Period(row));
    out.push_back(special.ItemsOut(row).at(0));
    single.push_back(special.SingleItem(row));
  }
  EXPECT_EQ(periods, (std::vector<std::string>{"2024003", "2024004", "2024005", "2024006"}));
  EXPECT_EQ(out, (std::vector<std::string>{"25", "49", "10", "49"}));
  EXPECT_EQ(single, (std::vector<int>{24, 48, 9, 48}));

  const TrendGrid regular = BuildTrendGrid(test::CountedByEyeDraws(), StatItemKind::Regular, 4);
  EXPECT_EQ(regular.ItemsOut(2), (std::vector<std::string>{"01", "02", "03", "04", "05", "07"}));
  EXPECT_EQ(regular.SingleItem(2), -1);

  // A range above the draws covers all six; an empty grid has no row.
  EXPECT_EQ(BuildTrendGrid(test::CountedByEyeDraws(), StatItemKind::Special, 10).Period(0), "2024001");
  const TrendGrid empty = BuildTrendGrid(DrawRows{}, StatItemKind::Zodiac, 100);
  EXPECT_EQ(empty.RowCount(), 0u);
  EXPECT_EQ(empty.Summary().count, std::vector<int>(12, 0));
}

// The newest row's omissions are the statistics' current omissions, and for
// the single-valued kinds the summary's counts and longest absences are the
// statistics' own, for every kind and range on the sample history.
TEST(TrendGrid, AgreesWithTheStatisticsOnTheSampleHistory) {
  const DrawSnapshot draws = test::LoadDrawFile(test::SampleDrawFile(), test::MidJune2024);
  const auto table = TableOfNewestDraw(*draws);
  for (const StatItemKindNames& names : kStatItemKindNames) {
    for (std::size_t range : {1u, 37u, 468u}) {
      SCOPED_TRACE(std::string(names.commandName) + " over " + std::to_string(range));
      const TrendGrid grid = BuildTrendGrid(*draws, names.kind, range);
      const ItemStatistics statistics = ComputeItemStatistics(*draws, names.kind, range, *table);
      ASSERT_EQ(grid.RowCount(), range);
      for (std::size_t item = 0; item < grid.ItemCount(); ++item) {
        EXPECT_EQ(grid.Omission(range - 1, item), statistics.items[item].omission);
        EXPECT_EQ(grid.Summary().maxOmission[item], statistics.items[item].maxOmission);
        if (IsSingleValued(names.kind)) {
          EXPECT_EQ(grid.Summary().count[item], statistics.items[item].count);
        }
      }
    }
  }
}

}  // namespace
}  // namespace stellix

#include "draws/GridDraws.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

DrawRecord Row(std::string period, std::array<std::string, 7> cells) {
  DrawRecord row;
  row.period = std::move(period);
  row.cells = std::move(cells);
  return row;
}

TEST(GridDraws, RowsBecomeDrawsWithTheirKnownDates) {
  const DrawRows rows = {
      Row("2025134", {"07", "10", "11", "19", "25", "30", "45 金鸡"}),
      Row("2025133", {"01", "02", "04", "30", "41", "43", "13 水狗"}),
      // A row the feed gave fewer than seven numbers: no file line holds it.
      Row("2025132", {"", "", "", "", "", "", ""}),
      Row("24007", {"01", "02", "03", "04", "05", "06", "49 土马"}),
  };
  const GridDraws grid = DrawsOfGrid(rows, {{"2025134", "2025-12-28"}, {"2025133", "2025-12-25"}});
  ASSERT_EQ(grid.draws.size(), 3u);
  EXPECT_EQ(grid.draws[0].period, "2025134");
  EXPECT_EQ(grid.draws[0].date, "2025-12-28");
  EXPECT_EQ(grid.draws[0].numbers, (std::array<int, 7>{7, 10, 11, 19, 25, 30, 45}));
  EXPECT_EQ(grid.draws[1].numbers[6], 13);
  // A period no draw file dates falls on the first day of its year.
  EXPECT_EQ(grid.draws[2].period, "24007");
  EXPECT_EQ(grid.draws[2].date, "2024-01-01");
  EXPECT_EQ(grid.skippedRows, 1u);
  EXPECT_EQ(grid.undateableRows, 0u);
  EXPECT_EQ(grid.undatedRows, 1u);
}

TEST(GridDraws, RowsNoDrawLineCanHoldAreSkipped) {
  const DrawRows rows = {
      Row("2025,1", {"01", "02", "03", "04", "05", "06", "07 木狗"}),   // a comma would split the line
      Row("2025001", {"01", "02", "03", "04", "05", "06", "7"}),        // a cell of one character
      Row("2025002", {"01", "02", "03", "04", "05", "00", "07 木狗"}),  // 0 is no ball
      Row("x", {"01", "02", "03", "04", "05", "06", "07 木狗"}),        // undated and no year
  };
  const GridDraws grid = DrawsOfGrid(rows, {});
  EXPECT_TRUE(grid.draws.empty());
  EXPECT_EQ(grid.skippedRows, 3u);
  EXPECT_EQ(grid.undateableRows, 1u);
  EXPECT_EQ(grid.undatedRows, 0u);
}

}  // namespace
}  // namespace stellix

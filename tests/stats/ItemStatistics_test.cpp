// The item statistics on the six draws of StatFixture.h, every figure counted
// by eye from the table there; the reading of draw cells and of the range box.
#include <gtest/gtest.h>

#include "stats/ItemStatistics.h"
#include "stats/StatRange.h"
#include "stats/StatFixture.h"
#include "support/Table2024.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

struct FiguresCase {
  const char* name;
  StatItemKind kind;
  std::size_t range;
  const char* item;
  int count;
  const char* percent;
  const char* expectedPercent;
  int omission;
  int maxOmission;
};

class ItemFiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(ItemFiguresTest, CountsAsCountedByEye) {
  const FiguresCase& c = GetParam();
  const auto& table = test::Table2024();
  const ItemStatistics statistics = ComputeItemStatistics(test::CountedByEyeDraws(), c.kind, c.range, *table);
  const auto figures = std::find_if(statistics.items.begin(), statistics.items.end(),
                                    [&](const ItemFigures& f) { return f.item == c.item; });
  ASSERT_NE(figures, statistics.items.end());
  EXPECT_EQ(figures->count, c.count);
  EXPECT_EQ(FigureText(figures->percent), c.percent);
  EXPECT_EQ(FigureText(figures->expectedPercent), c.expectedPercent);
  EXPECT_EQ(figures->omission, c.omission);
  EXPECT_EQ(figures->maxOmission, c.maxOmission);
}

INSTANTIATE_TEST_SUITE_P(
    SixDraws, ItemFiguresTest,
    ::testing::Values(
        // 49 in rows 0 and 2: runs without it 0, 1, 1 (row 3 at the old end).
        FiguresCase{"SpecialTwiceInRange", StatItemKind::Special, 4, "49", 2, "50", "2.04082", 0, 1},
        // 10 in row 1 and again in row 4, outside the range: the run of rows 2..3 ends the range.
        FiguresCase{"SpecialOlderEndRun", StatItemKind::Special, 4, "10", 1, "25", "2.04082", 1, 2},
        FiguresCase{"SpecialAtOldestRow", StatItemKind::Special, 4, "25", 1, "25", "2.04082", 3, 3},
        // 03 only in row 5: missing for the whole range, omission over the whole grid.
        FiguresCase{"SpecialOnlyBeforeRange", StatItemKind::Special, 4, "03", 0, "0", "2.04082", 5, 4},
        FiguresCase{"SpecialNeverDrawn", StatItemKind::Special, 4, "01", 0, "0", "2.04082", 6, 4},
        // A range above the six draws means all six.
        FiguresCase{"RangeAboveDraws", StatItemKind::Special, 10, "10", 2, "33.3333", "2.04082", 1, 2},
        FiguresCase{"RangeAboveDrawsNeverDrawn", StatItemKind::Special, 10, "01", 0, "0", "2.04082", 6, 6},
        // 平码: each of the six regular numbers counts, out of 6N = 24.
        FiguresCase{"RegularThreeOfTwentyFour", StatItemKind::Regular, 4, "01", 3, "12.5", "2.04082", 0, 1},
        FiguresCase{"RegularOnce", StatItemKind::Regular, 4, "07", 1, "4.16667", "2.04082", 1, 2},
        FiguresCase{"RegularOnlyBeforeRange", StatItemKind::Regular, 4, "20", 0, "0", "2.04082", 4, 4},
        FiguresCase{"RegularNeverDrawn", StatItemKind::Regular, 4, "49", 0, "0", "2.04082", 6, 4},
        // 生肖: 龙 has five numbers in 2024, 羊 four.
        FiguresCase{"ZodiacDragon", StatItemKind::Zodiac, 4, "龙", 3, "75", "10.2041", 0, 1},
        FiguresCase{"ZodiacGoat", StatItemKind::Zodiac, 4, "羊", 1, "25", "8.16327", 1, 2},
        FiguresCase{"ZodiacTigerBeforeRange", StatItemKind::Zodiac, 4, "虎", 0, "0", "8.16327", 5, 4},
        FiguresCase{"ZodiacRatNever", StatItemKind::Zodiac, 4, "鼠", 0, "0", "8.16327", 6, 4},
        // 波色: 17 red, 16 blue, 16 green numbers.
        FiguresCase{"ColourRedNever", StatItemKind::Colour, 4, "红", 0, "0", "34.6939", 6, 4},
        FiguresCase{"ColourBlue", StatItemKind::Colour, 4, "蓝", 2, "50", "32.6531", 1, 1},
        FiguresCase{"ColourGreen", StatItemKind::Colour, 4, "绿", 2, "50", "32.6531", 0, 1},
        FiguresCase{"ElementEarth", StatItemKind::Element, 4, "土", 2, "50", "20.4082", 0, 1},
        FiguresCase{"ElementMetal", StatItemKind::Element, 4, "金", 2, "50", "20.4082", 1, 1},
        FiguresCase{"ElementWaterNever", StatItemKind::Element, 4, "水", 0, "0", "16.3265", 6, 4},
        // 头 0 holds 01..09, the other heads ten numbers each.
        FiguresCase{"HeadZeroBeforeRange", StatItemKind::Head, 4, "0", 0, "0", "18.3673", 5, 4},
        FiguresCase{"HeadFour", StatItemKind::Head, 4, "4", 2, "50", "20.4082", 0, 1},
        FiguresCase{"HeadThreeNever", StatItemKind::Head, 4, "3", 0, "0", "20.4082", 6, 4},
        // 尾 0 holds 10, 20, 30, 40.
        FiguresCase{"TailZero", StatItemKind::Tail, 4, "0", 1, "25", "8.16327", 1, 2},
        FiguresCase{"TailNine", StatItemKind::Tail, 4, "9", 2, "50", "10.2041", 0, 1},
        // 49 is 和 for 单双 and 大小, one number of 49.
        FiguresCase{"ParityDrawFortyNine", StatItemKind::Parity, 4, "和", 2, "50", "2.04082", 0, 1},
        FiguresCase{"ParityOdd", StatItemKind::Parity, 4, "单", 1, "25", "48.9796", 3, 3},
        FiguresCase{"ParityEven", StatItemKind::Parity, 4, "双", 1, "25", "48.9796", 1, 2},
        FiguresCase{"SizeDrawFortyNine", StatItemKind::Size, 4, "和", 2, "50", "2.04082", 0, 1},
        FiguresCase{"SizeBig", StatItemKind::Size, 4, "大", 1, "25", "48.9796", 3, 3},
        FiguresCase{"SizeSmall", StatItemKind::Size, 4, "小", 1, "25", "48.9796", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemStatistics, ListsEveryItemInOrderAndTheExpectedSharesMakeTheWhole) {
  const auto& table = test::Table2024();
  const std::vector<std::pair<StatItemKind, std::vector<std::string>>> firstAndLast = {
      {StatItemKind::Special, {"01", "49"}}, {StatItemKind::Regular, {"01", "49"}},
      {StatItemKind::Zodiac, {"鼠", "猪"}},  {StatItemKind::Colour, {"红", "绿"}},
      {StatItemKind::Element, {"金", "土"}}, {StatItemKind::Head, {"0", "4"}},
      {StatItemKind::Tail, {"0", "9"}},      {StatItemKind::Parity, {"单", "和"}},
      {StatItemKind::Size, {"大", "和"}}};
  for (const auto& [kind, ends] : firstAndLast) {
    SCOPED_TRACE(std::string(StatItemCommandName(kind)));
    const ItemStatistics statistics = ComputeItemStatistics(test::CountedByEyeDraws(), kind, 4, *table);
    EXPECT_EQ(statistics.items.front().item, ends[0]);
    EXPECT_EQ(statistics.items.back().item, ends[1]);
    double expected = 0;
    int counted = 0;
    for (const ItemFigures& figures : statistics.items) {
      expected += figures.expectedPercent;
      counted += figures.count;
    }
    EXPECT_NEAR(expected, 100.0, 1e-9);
    EXPECT_EQ(static_cast<std::size_t>(counted), statistics.appearances);
  }
}

TEST(ItemStatistics, ATableWithoutListsExpectsNoZodiacOrElement) {
  const NumberAttributeTable empty;
  for (StatItemKind kind : {StatItemKind::Zodiac, StatItemKind::Element}) {
    for (const ItemFigures& figures : ComputeItemStatistics(test::CountedByEyeDraws(), kind, 4, empty).items)
      EXPECT_EQ(figures.expectedPercent, 0.0) << figures.item;
  }
  // A period with no year of the calendar gives such a table.
  EXPECT_EQ(TableOfNewestDraw(DrawRows{})->lunarYear, 0);
  EXPECT_EQ(TableOfNewestDraw(test::CountedByEyeDraws())->lunarYear, 2024);
}

TEST(ItemStatistics, HottestAndColdestByCountWithTiesMarkedAlike) {
  const auto& table = test::Table2024();
  const auto heatOf = [&](StatItemKind kind) {
    std::string hot, cold;
    for (const ItemFigures& f : ComputeItemStatistics(test::CountedByEyeDraws(), kind, 4, *table).items) {
      if (f.heat == ItemHeat::Hot) hot += f.item;
      if (f.heat == ItemHeat::Cold) cold += f.item;
    }
    return std::make_pair(hot, cold);
  };
  // 龙 3, 羊 1, the ten others never: those ten are all cold, and the hot
  // border stops above them.
  EXPECT_EQ(heatOf(StatItemKind::Zodiac), std::make_pair(std::string("龙羊"), std::string("鼠牛虎兔蛇马猴鸡狗猪")));
  // Three items, one of each side: 蓝 and 绿 both twice share the hot mark.
  EXPECT_EQ(heatOf(StatItemKind::Colour), std::make_pair(std::string("蓝绿"), std::string("红")));
}

TEST(ItemStatistics, HeatAtTheBordersOfMadeUpCounts) {
  struct Case {
    std::vector<int> counts;
    std::string marks;  // H hot, C cold, . plain, per item
  };
  const Case cases[] = {
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 5, 5}, "HHHHHCCCCCHH"},  // ties at the hot border: all hot
      {{9, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1}, "HHHHH..CCCCC"},
      {{1, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 2}, "CCCCCCHHHHHH"},  // six alike at each border
      {{3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, "H..........C"},  // the middle group spans both borders
      {{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, "............"},  // nothing stands out
      {{2, 1}, "HC"},
      {{7}, "."},
  };
  for (const Case& c : cases) {
    std::vector<ItemFigures> items(c.counts.size());
    for (std::size_t i = 0; i < items.size(); ++i) items[i].count = c.counts[i];
    MarkHeat(items);
    std::string marks;
    for (const ItemFigures& f : items) marks += f.heat == ItemHeat::Hot ? 'H' : f.heat == ItemHeat::Cold ? 'C' : '.';
    EXPECT_EQ(marks, c.marks) << ::testing::PrintToString(c.counts);
  }
}

TEST(ItemStatistics, CellsThatHoldNoNumberBringNothingOut) {
  DrawRecord record;
  record.cells = {"01", "50", "00", "7", "x1", "123", "49 土龙"};
  DrawItems items = ReadDrawItems(record);
  EXPECT_EQ(items.regular, (std::array<std::uint8_t, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(items.special, 49);
  EXPECT_EQ(items.element, 4);
  EXPECT_EQ(items.zodiac, 4);

  // The special number counts when it is a number from 1 to 49; the element
  // and zodiac count as the cell shows them, in their places after the blank.
  struct SpecialCell {
    const char* cell;
    std::size_t special, element, zodiac;
  };
  for (const SpecialCell& c : std::vector<SpecialCell>{{"", 0, 0, 0},
                                                       {"07", 1, 0, 0},
                                                       {"50 土猪", 0, 1, 1},
                                                       {"4 木狗", 0, 1, 1},
                                                       {"07 木", 1, 0, 0},
                                                       {"07 木狗狗", 1, 0, 0},
                                                       {"07 x狗", 1, 0, 1}}) {
    record.cells[6] = c.cell;
    items = ReadDrawItems(record);
    std::array<std::uint8_t, 6> found{};
    EXPECT_EQ(ItemsOfDraw(StatItemKind::Special, items, found), c.special) << c.cell;
    EXPECT_EQ(ItemsOfDraw(StatItemKind::Element, items, found), c.element) << c.cell;
    EXPECT_EQ(ItemsOfDraw(StatItemKind::Zodiac, items, found), c.zodiac) << c.cell;
  }
  // A history row whose draw gave fewer than seven numbers keeps its omissions running.
  const DrawSnapshot rows = test::HistoryOfTexts({{"2024003", "1,2,3"}, {"2024002", "1,2,3,4,5,6,7"}});
  const auto& table = test::Table2024();
  const ItemStatistics statistics = ComputeItemStatistics(*rows, StatItemKind::Special, 2, *table);
  EXPECT_EQ(statistics.items[6].omission, 1);
  EXPECT_EQ(statistics.items[6].count, 1);
  EXPECT_EQ(FigureText(statistics.items[6].percent), "50");
}

TEST(StatRange, ReadsWholeNumbersAndRefusesAnythingElse) {
  const std::vector<std::pair<const char*, std::optional<std::size_t>>> cases = {{"100", 100},
                                                                                 {" 5 ", 5},
                                                                                 {"0", 200},
                                                                                 {"200", 200},
                                                                                 {"201", 200},
                                                                                 {"99999999999999999999999", 200},
                                                                                 {"", std::nullopt},
                                                                                 {"  ", std::nullopt},
                                                                                 {"abc", std::nullopt},
                                                                                 {"-3", std::nullopt},
                                                                                 {"+3", std::nullopt},
                                                                                 {"5.5", std::nullopt},
                                                                                 {"1e3", std::nullopt},
                                                                                 {"１２", std::nullopt}};
  for (const auto& [text, range] : cases) EXPECT_EQ(ReadStatRange(text, 200), range) << '"' << text << '"';
}

}  // namespace
}  // namespace stellix

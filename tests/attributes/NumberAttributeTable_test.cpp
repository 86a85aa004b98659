#include "attributes/NumberAttributeTable.h"

#include <gtest/gtest.h>

#include "attributes/AttributeBuilder.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

TEST(NumberAttributeTable, Year2024) {
  const auto t = NumberAttributeTable::ForYear(2024);
  EXPECT_EQ(t->lunarYear, 2024);
  EXPECT_EQ(t->gridTitle, "2024（龙）年生肖波色表");
  EXPECT_EQ(t->groupCaption, "2024（龙）年生肖波色表");
  EXPECT_EQ(t->zodiacCursor, 4);
  EXPECT_EQ(t->zodiacLists[4], "01,13,25,37,49,");  // 龙
  EXPECT_EQ(t->zodiacLists[0], "05,17,29,41,");     // 鼠
  EXPECT_EQ(t->elementLists[0], "02,03,10,11,24,25,32,33,40,41,");
  EXPECT_EQ(t->ElementOf("01"), "火");
  EXPECT_EQ(t->ElementOf("07"), "木");
  EXPECT_EQ(t->ZodiacOf("07"), "狗");
  EXPECT_EQ(t->ZodiacLabelCaption(4), "龙：01,13,25,37,49,");
  // Column 龙 (5) holds 1, 13, 25, 37, 49 in rows 3..7.
  for (int row = 3; row <= 7; ++row) EXPECT_EQ(t->grid[row][5].text, std::to_string(1 + (row - 3) * 12));
  EXPECT_EQ(t->grid[2][1].text, "鼠");
  EXPECT_EQ(t->grid[2][12].text, "猪");
  EXPECT_EQ(t->grid[1][1].text, t->gridTitle);
  EXPECT_EQ(t->grid[3][5].background, 255u);    // 1 is red
  EXPECT_EQ(t->grid[7][5].background, 65280u);  // 49 is green
  // Every number sits in exactly one zodiac and one element list.
  std::string zodiacs, elements;
  for (const auto& l : t->zodiacLists) zodiacs += l;
  for (const auto& l : t->elementLists) elements += l;
  EXPECT_EQ(zodiacs.size(), 49u * 3);
  EXPECT_EQ(elements.size(), 49u * 3);
}

TEST(NumberAttributeTable, LookupsOfTextsInNoList) {
  const auto t = NumberAttributeTable::ForYear(2024);
  EXPECT_EQ(t->ColourOf("49"), "绿");
  EXPECT_EQ(t->ColourOf("01"), "红");
  EXPECT_EQ(t->ColourOf("03"), "蓝");
  for (const char* text : {"00", "50", "x", ""}) {
    EXPECT_EQ(t->ColourOf(text), "蓝") << text;
    EXPECT_EQ(t->ElementOf(text), "土") << text;
    EXPECT_EQ(t->ZodiacOf(text), "猪") << text;
  }
}

TEST(NumberAttributeTable, RatYearPutsTheCursorAt12) {
  EXPECT_EQ(NumberAttributeTable::ForYear(2020)->zodiacCursor, 12);  // 2020 is 鼠
  EXPECT_EQ(NumberAttributeTable::ForYear(2020)->zodiacLists[0], "01,13,25,37,49,");
}

// Before 1971 the lists follow the same sixty-year cycle as the year grid:
// number 49 of lunar year 1950 (虎) belongs to the year 1902 (虎).
TEST(NumberAttributeTable, EarlyYearsFollowTheCycle) {
  const auto t = NumberAttributeTable::ForYear(1950);
  EXPECT_EQ(t->ZodiacOf("49"), "虎");
  EXPECT_EQ(t->ZodiacOf("01"), "虎");
  EXPECT_EQ(t->ZodiacOf("02"), "牛");
  // The grid agrees: 49 stands in the column of 虎 (3).
  EXPECT_EQ(t->grid[7][3].text, "49");
}

TEST(AttributeBuilder, LunarCheckedUsesTodaysMonthAndDay) {
  // Today is 20 January: before the lunar new year of 2024 (10 February).
  AttributeBuilder builder([] { return CivilDate{2026, 1, 20}; });
  const auto t = builder.RebuildAttributes("2024", true);
  EXPECT_EQ(t->lunarYear, 2023);
  EXPECT_EQ(t->groupCaption, "2023（兔）年生肖波色表");
  EXPECT_EQ(t->gridTitle, "2024（兔）年生肖波色表");
  EXPECT_EQ(t->grid[3][4].text, "1");  // the grid follows 兔 (column 4)
  // Unchecked: 1 May of the typed year.
  EXPECT_EQ(builder.RebuildAttributes("2024", false)->lunarYear, 2024);
}

TEST(AttributeBuilder, YearOutsideTheCalendarKeepsTheOldDate) {
  AttributeBuilder builder([] { return CivilDate{2026, 6, 1}; });
  builder.RebuildAttributes("2024", false);
  for (const char* text : {"", "abc", "1800", "2050"}) {
    const auto t = builder.RebuildAttributes(text, false);
    EXPECT_EQ(t->lunarYear, 2024) << text;
    EXPECT_EQ(t->gridTitle, std::to_string(ReadWholeNumber(text)) + "（龙）年生肖波色表") << text;
  }
}

TEST(AttributeBuilder, DateButtonRebuildsOnlyTheLists) {
  AttributeBuilder builder([] { return CivilDate{2026, 6, 1}; });
  builder.RebuildAttributes("2024", false);
  const auto t = builder.SetDateAndFillLabels(CivilDate{2030, 6, 1});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->lunarYear, 2030);
  EXPECT_EQ(t->groupCaption, "2030（狗）年生肖波色表");
  EXPECT_EQ(t->gridTitle, "2024（龙）年生肖波色表");
  EXPECT_EQ(t->zodiacCursor, 4);
  EXPECT_FALSE(builder.SetDateAndFillLabels(CivilDate{2050, 6, 1}));
}

}  // namespace
}  // namespace stellix

/*
 * Tests the round trip between a settings row's packed text and DisplaySettings. Restore needs at
 * least five fields split by the full-width bar. It reads the first five as text colour,
 * background colour, lunar check, plan periods and plan accuracy, and ignores any fields after
 * those. Make packs the same five back. It drops any full-width bar typed into the two text fields
 * so that the fields after them never shift.
 */
#include "storage/SettingsRow.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

TEST(SettingsRowTest, RestoresOnlyWithMoreThanFourFields) {
  struct Case {
    const char* packed;
    bool restored;
  };
  // Four fields never restore, whether or not a bar ends the text, while five fields do even when
  // one of them is empty.
  const Case cases[] = {
      {"", false},
      {"255｜0｜真｜30", false},
      {"255｜0｜真｜30｜", false},  // an empty remainder after the last bar is no field
      {"255｜0｜真｜｜80", true},   // an empty field between bars is one
      {"255｜0｜真｜30｜80", true},
      {"255|0|真|30|80", false},  // the ASCII bar is no separator
  };
  for (const Case& c : cases) {
    SettingsRow row{"香港六合彩", c.packed};
    EXPECT_EQ(row.Restore().has_value(), c.restored) << c.packed;
  }
}

TEST(SettingsRowTest, ReadsTheFiveFieldsAndIgnoresExtraOnes) {
  // Seven fields here: the last two are past the five that Restore reads.
  SettingsRow row{"澳门六合彩", "16777215｜65280｜假｜25｜66.5｜extra｜more"};
  const std::optional<DisplaySettings> display = row.Restore();
  ASSERT_TRUE(display.has_value());
  EXPECT_EQ(display->textColour, 16777215u);
  EXPECT_EQ(display->backgroundColour, 65280u);
  EXPECT_FALSE(display->lunarChecked);
  EXPECT_EQ(display->planPeriods, "25");
  EXPECT_EQ(display->planAccuracy, "66.5");
}

TEST(SettingsRowTest, OnlyTrueChecksTheBoxAndAColourThatIsNoNumberIsBlack) {
  const std::pair<const char*, bool> checks[] = {{"真", true}, {"假", false}, {"", false}, {"真 ", false}};
  for (const auto& [field, checked] : checks) {
    // "red" holds no digits, so the text colour reads 0. "12abc" reads its leading 12.
    SettingsRow row{"", std::string("red｜12abc｜") + field + "｜20｜70"};
    const std::optional<DisplaySettings> display = row.Restore();
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->lunarChecked, checked) << field;
    EXPECT_EQ(display->textColour, 0u);
    // Only the exact field "真" checks the box: a trailing space or an empty field leaves it
    // unchecked.
    EXPECT_EQ(display->backgroundColour, 12u);
  }
}

TEST(SettingsRowTest, MakePacksWhatRestoreReads) {
  DisplaySettings display{255, 0xFF0000, false, "30", "75"};
  SettingsRow row = SettingsRow::Make("澳门新六合彩", display);
  EXPECT_EQ(row.lotteryKind, "澳门新六合彩");
  // The colour 0xFF0000 is written in decimal, 16711680, and an unchecked box is written as "假".
  EXPECT_EQ(row.packed, "255｜16711680｜假｜30｜75");
  EXPECT_EQ(row.Restore(), display);
  display.lunarChecked = true;
  EXPECT_EQ(SettingsRow::Make("", display).packed, "255｜16711680｜真｜30｜75");
}

TEST(SettingsRowTest, ATypedSeparatorNeverShiftsTheFields) {
  const std::pair<const char*, const char*> typed[] = {
      {"20｜99", "2099"}, {"｜", ""}, {"｜｜7｜", "7"}, {"2０", "2０"}, {"20|99", "20|99"}};
  for (const auto& [periods, kept] : typed) {
    const DisplaySettings display{1, 2, true, periods, std::string("7") + periods};
    const std::optional<DisplaySettings> restored = SettingsRow::Make("香港六合彩", display).Restore();
    ASSERT_TRUE(restored.has_value()) << periods;
    EXPECT_EQ(restored->planPeriods, kept) << periods;
    EXPECT_EQ(restored->planAccuracy, std::string("7") + kept) << periods;
    // The box is still checked, which shows that the third field stayed in place.
    EXPECT_TRUE(restored->lunarChecked);
  }
}

}  // namespace
}  // namespace stellix

/*
 * Drives DrawHistory, the row store behind the draw grid, through appends, corrections, deletes,
 * clears and reads from another thread. Each appended numbers text becomes a DrawRecord of seven
 * padded cells with background colours, and the special number's cell gets a suffix from the
 * attribute table of the row's year. Appending or correcting also moves the current table to that
 * row's year, while corrections leave TableYear alone. Snapshots and table pointers handed out
 * never change, so old handles are compared after later edits. A date function passed to the
 * constructor fixes today for the lunar-year choice.
 */
#include "draws/DrawHistory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace stellix {
namespace {

// Red sits in the low byte (255).
constexpr std::uint32_t kRed = 255;
// 32768 is 0x008000, half-intensity green in the middle byte.
constexpr std::uint32_t kGreen = 32768;
// Blue sits in the third byte.
constexpr std::uint32_t kBlue = 0xFF0000;

// Mid-June: with 按农历选择波色图 checked the lunar year equals the year box.
CivilDate MidJune2026() { return {2026, 6, 15}; }

class DrawHistoryTest : public ::testing::Test {
 protected:
  // Constructed with the mid-June date function, so "today" is 2026-06-15 in every fixture test.
  DrawHistory history_{MidJune2026};

  // Copies one record out of a fresh snapshot; at() throws when the row does not exist.
  DrawRecord Row(std::size_t row) const { return history_.Snapshot()->at(row); }
  std::vector<std::string> Periods() const {
    std::vector<std::string> periods;
    for (const DrawRecord& record : *history_.Snapshot()) periods.push_back(record.period);
    return periods;
  }
};

// Before any draw, the table year comes from the date function's year.
TEST_F(DrawHistoryTest, StartsEmptyWithTheTableOfToday) {
  EXPECT_EQ(history_.RowCount(), 0u);
  EXPECT_TRUE(history_.Snapshot()->empty());
  EXPECT_EQ(history_.TableYear(), "2026");
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2026);
  EXPECT_TRUE(history_.LunarChecked());
}

// Numbers are padded to two digits, and the seventh cell gets a space and the special number's
// element and zodiac. DrawText joins the seven two-digit values into 14 characters. The 2024
// period moves both the table year and the current table to 2024.
TEST_F(DrawHistoryTest, OneDigitNumbersArePaddedColouredAndTheSpecialNumberNamed) {
  history_.AppendDraw("2024001", "1,2,3,4,5,6,7");
  const DrawRecord row = Row(0);
  EXPECT_EQ(row.period, "2024001");
  EXPECT_EQ(row.cells, (std::array<std::string, 7>{"01", "02", "03", "04", "05", "06", "07 木狗"}));
  EXPECT_EQ(row.backgrounds, (std::array<std::uint32_t, 7>{kRed, kRed, kBlue, kBlue, kGreen, kGreen, kRed}));
  EXPECT_EQ(row.DrawText(), "01020304050607");
  EXPECT_EQ(history_.TableYear(), "2024");
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2024);
}

// Only the first seven entries are used. Odd entries are left-padded to two characters ("x"
// becomes "0x", "0" becomes "00") or kept ("100"), and every cell still gets a background.
TEST_F(DrawHistoryTest, NumbersTextsBeyondSevenAreIgnoredAndOddTextsKeptAsTheyAre) {
  history_.AppendDraw("2024002", "1,2,3,4,5,6,7,8");
  history_.AppendDraw("2024003", "49,x,100,0,5,06,50");
  EXPECT_EQ(Row(0).cells[6], "07 木狗");
  const DrawRecord odd = Row(1);
  EXPECT_EQ(odd.cells, (std::array<std::string, 7>{"49", "0x", "100", "00", "05", "06", "50 土猪"}));
  EXPECT_EQ(odd.backgrounds, (std::array<std::uint32_t, 7>{kGreen, kBlue, kBlue, kBlue, kGreen, kGreen, kBlue}));
}

// Six numbers give an empty cells array and an empty background array, yet the 2023 period still
// switches the year.
TEST_F(DrawHistoryTest, FewerThanSevenNumbersKeepOnlyThePeriodButSwitchTheYear) {
  history_.AppendDraw("2024001", "1,2,3,4,5,6,7");
  history_.AppendDraw("2023150", "1,2,3,4,5,6");
  const DrawRecord row = Row(1);
  EXPECT_EQ(row.period, "2023150");
  EXPECT_EQ(row.cells, (std::array<std::string, 7>{}));
  EXPECT_EQ(row.backgrounds, (std::array<std::uint32_t, 7>{}));
  EXPECT_EQ(row.DrawText(), "");
  EXPECT_EQ(history_.TableYear(), "2023");
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2023);
}

// The five-digit period 23150 is taken as 2023. Each row's special number is decorated with its
// own year's table, so 07 names a different zodiac in 2024, 2023 and 1993.
TEST_F(DrawHistoryTest, EachRowIsDecoratedWithTheTableOfItsYear) {
  history_.AppendDraw("2024001", "1,2,3,4,5,6,7");
  history_.AppendDraw("23150", "1,2,3,4,5,6,7");    // 2023: 07 is a 鸡
  history_.AppendDraw("1993001", "1,2,3,4,5,6,7");  // 1993: 07 is a 兔
  EXPECT_EQ(Row(0).cells[6], "07 木狗");
  EXPECT_EQ(Row(1).cells[6].substr(0, 3), "07 ");
  EXPECT_EQ(Row(1).ActualValue(PredictKind::Zodiac), "鸡");
  EXPECT_EQ(Row(2).ActualValue(PredictKind::Zodiac), "兔");
  EXPECT_EQ(history_.TableYear(), "1993");
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 1993);
}

// Two rows share period 2024002, and only the first one is rewritten.
TEST_F(DrawHistoryTest, ACorrectionAppliesToTheFirstRowOfItsPeriodOnly) {
  history_.AppendDraw("2024002", "10,11,12,13,14,15,16");
  history_.AppendDraw("2024002", "10,11,12,13,14,15,16");
  history_.ApplyCorrections({{"2024002", "1,2,3,4,5,6,7"}});
  EXPECT_EQ(Row(0).DrawText(), "01020304050607");
  EXPECT_EQ(Row(0).cells[6], "07 木狗");
  EXPECT_EQ(Row(0).period, "2024002");
  EXPECT_EQ(Row(1).DrawText(), "10111213141516");
}

// The correction window starts from the seven numbers as the row shows
// them, without the special number's element and zodiac.
TEST_F(DrawHistoryTest, TheCorrectionNumbersTextIsTheRowsSevenNumbers) {
  // The special cell's suffix is dropped, and the padded numbers are joined with commas.
  history_.AppendDraw("2024002", "1,12,23,34,45,46,7");
  EXPECT_EQ(CorrectionNumbersText(Row(0)), "01,12,23,34,45,46,07");
}

// A correction for a period not in the history changes nothing. A correction with three numbers
// leaves the row unchanged but still moves the current table to 2024, while TableYear stays
// "2023", so the two can differ.
TEST_F(DrawHistoryTest, ACorrectionOfAMissingPeriodIsSkippedAndAShortOneOnlySwitchesTheYear) {
  history_.AppendDraw("2024001", "10,11,12,13,14,15,16");
  history_.AppendDraw("2023150", "20,21,22,23,24,25,26");
  history_.ApplyCorrections({{"2022001", "1,2,3,4,5,6,7"}});
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2023);  // nothing applied, no switch
  history_.ApplyCorrections({{"2024001", "1,2,3"}});
  EXPECT_EQ(Row(0).DrawText(), "10111213141516");
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2024);
  EXPECT_EQ(history_.TableYear(), "2023");
}

// Corrections are applied in list order, so the current table ends at the year of the last one.
// TableYear stays at the last appended year, 2022.
TEST_F(DrawHistoryTest, TwoCorrectionsOfDifferentYearsLeaveTheTableAtTheLastApplied) {
  history_.AppendDraw("2024001", "10,11,12,13,14,15,16");
  history_.AppendDraw("2023150", "20,21,22,23,24,25,26");
  history_.AppendDraw("2022100", "30,31,32,33,34,35,36");
  history_.ApplyCorrections({{"2023150", "1,2,3,4,5,6,7"}, {"2024001", "1,2,3,4,5,6,7"}});
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2024);
  EXPECT_EQ(Row(1).ActualValue(PredictKind::Zodiac), "鸡");  // decorated with 2023's table
  history_.ApplyCorrections({{"2024001", "1,2,3,4,5,6,7"}, {"2023150", "1,2,3,4,5,6,7"}});
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2023);
  EXPECT_EQ(history_.TableYear(), "2022");
}

// Clear keeps the 2023 table year. A year typed with WriteAttributeYear is overridden by the next
// appended row, which is decorated with 2023 and sets the attribute year text back to "2023".
TEST_F(DrawHistoryTest, AReloadAfterACorrectionOfAnotherYearDecoratesWithTheRowsYear) {
  history_.AppendDraw("2024001", "10,11,12,13,14,15,16");
  history_.AppendDraw("2023150", "20,21,22,23,24,25,26");
  history_.ApplyCorrections({{"2024001", "1,2,3,4,5,6,7"}});  // leaves the 2024 table
  history_.Clear();
  history_.AppendDraw("2023151", "1,2,3,4,5,6,7");  // tableYear is 2023 already
  EXPECT_EQ(Row(0).ActualValue(PredictKind::Zodiac), "鸡");
  history_.WriteAttributeYear("2024");  // typed by the user
  history_.AppendDraw("2023150", "1,2,3,4,5,6,7");
  EXPECT_EQ(Row(1).ActualValue(PredictKind::Zodiac), "鸡");
  EXPECT_EQ(history_.AttributeYearText(), "2023");
}

// On 2026-01-10, before the lunar new year, a checked lunar box maps the year 2024 to lunar year
// 2023. Unchecked, the year is used as is.
TEST_F(DrawHistoryTest, TheLunarCheckDecidesTheLunarYearOfTheAttributeYear) {
  DrawHistory january([] { return CivilDate{2026, 1, 10}; });  // before the lunar new year
  january.AppendDraw("2024001", "1,2,3,4,5,6,7");
  EXPECT_EQ(january.CurrentTable()->lunarYear, 2023);
  january.SetLunarChecked(false);
  january.AppendDraw("2024002", "1,2,3,4,5,6,7");
  EXPECT_EQ(january.CurrentTable()->lunarYear, 2024);
  EXPECT_EQ(january.Snapshot()->at(1).cells[6], "07 木狗");
}

// An unchanged history returns the same snapshot pointer. Later corrections, clears and appends
// leave the old snapshot's rows and the old table as they were.
TEST_F(DrawHistoryTest, SnapshotsAndTablesHandedOutNeverChange) {
  history_.AppendDraw("2024002", "1,2,3,4,5,6,7");
  history_.AppendDraw("2024001", "8,9,10,11,12,13,14");
  const DrawSnapshot before = history_.Snapshot();
  const AttributeTablePtr table = history_.CurrentTable();
  EXPECT_EQ(history_.Snapshot(), before);  // no change, no copy

  history_.ApplyCorrections({{"2024001", "20,21,22,23,24,25,26"}});
  history_.Clear();
  history_.AppendDraw("2023001", "30,31,32,33,34,35,36");
  ASSERT_EQ(before->size(), 2u);
  EXPECT_EQ((*before)[1].DrawText(), "08091011121314");
  EXPECT_EQ(table->lunarYear, 2024);
  EXPECT_EQ(history_.Snapshot()->size(), 1u);
  EXPECT_EQ(history_.CurrentTable()->lunarYear, 2023);
}

// After row 1 is deleted only two rows remain, so index 2 is refused. An empty history refuses
// index 0.
TEST_F(DrawHistoryTest, DeletingARowDropsOnlyThatRow) {
  for (const char* period : {"2024003", "2024002", "2024001"}) history_.AppendDraw(period, "1,2,3,4,5,6,7");
  EXPECT_TRUE(history_.DeleteRow(1));
  EXPECT_FALSE(history_.DeleteRow(2));
  EXPECT_EQ(Periods(), (std::vector<std::string>{"2024003", "2024001"}));
  history_.Clear();
  EXPECT_FALSE(history_.DeleteRow(0));
  EXPECT_EQ(history_.RowCount(), 0u);
}

// DecorateRow needs seven numbers and an existing row. If either is missing it returns false and
// leaves the row as it was.
TEST_F(DrawHistoryTest, DecorateRowRewritesTheNumberCellsOfAnExistingRow) {
  history_.AppendDraw("2024001", "10,11,12,13,14,15,16");
  EXPECT_TRUE(history_.DecorateRow(0, "1,2,3,4,5,6,7"));
  EXPECT_EQ(Row(0).DrawText(), "01020304050607");
  EXPECT_FALSE(history_.DecorateRow(0, "1,2,3,4,5,6"));
  EXPECT_FALSE(history_.DecorateRow(1, "1,2,3,4,5,6,7"));
  EXPECT_EQ(Row(0).DrawText(), "01020304050607");
}

// While the main thread appends 400 rows, a second thread checks three things. Snapshot sizes
// never shrink, each row's DrawText has 14 characters (no half-built row), and the table year is
// one of the appended years or the starting 2026.
TEST_F(DrawHistoryTest, ReadersOnOtherThreadsSeeWholeRowsWhileTheLoaderAppends) {
  std::atomic<bool> done{false};
  std::thread reader([&] {
    std::size_t seen = 0;
    while (!done) {
      const DrawSnapshot snapshot = history_.Snapshot();
      EXPECT_GE(snapshot->size(), seen);
      seen = snapshot->size();
      for (const DrawRecord& record : *snapshot) ASSERT_EQ(record.DrawText().size(), 14u);
      const AttributeTablePtr table = history_.CurrentTable();
      ASSERT_TRUE(table->lunarYear == 2024 || table->lunarYear == 2023 || table->lunarYear == 2026);
    }
  });
  for (int i = 0; i < 400; ++i) {
    // Alternates years, giving periods 2024100, 2023101, 2024102 and so on, so the current table
    // keeps switching during the reads.
    history_.AppendDraw((i % 2 ? "2023" : "2024") + std::to_string(100 + i), "1,2,3,4,5,6,7");
  }
  done = true;
  reader.join();
  EXPECT_EQ(history_.RowCount(), 400u);
}

}  // namespace
}  // namespace stellix

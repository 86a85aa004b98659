// The program's state held by the core: the settings row it builds and
// restores from its own values, and the stored corrections laid over the
// draws one way for every caller.
#include "app/ProgramCore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/StoredCorrections.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

class ProgramCoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<Database> Open() {
    auto opened = Database::Open(folder_.path() / "6h.ini");
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.database);
  }
  test::TempFolder folder_;
};

TEST_F(ProgramCoreTest, TheSettingsRowComesFromTheCoresValuesAndGoesBackIntoThem) {
  ProgramCore core(nullptr, LoadSource{});
  core.SetKindText("澳门六合彩");
  core.historyColours = {255, 0x123456};
  core.history.SetLunarChecked(false);
  core.planSettings.SetPeriodCount("30");
  core.planSettings.SetMinimumAccuracy("65.5");
  const SettingsRow row = core.MakeSettingsRow();
  EXPECT_EQ(row.lotteryKind, "澳门六合彩");
  EXPECT_EQ(row.packed, "255｜1193046｜假｜30｜65.5");

  ProgramCore restored(nullptr, LoadSource{});
  restored.RestoreSettingsRow(row);
  EXPECT_EQ(restored.KindText(), "澳门六合彩");
  EXPECT_EQ(restored.historyColours.text, 255u);
  EXPECT_EQ(restored.historyColours.background, 0x123456u);
  EXPECT_FALSE(restored.history.LunarChecked());
  EXPECT_EQ(restored.planSettings.PeriodCountText(), "30");
  EXPECT_EQ(restored.planSettings.MinimumAccuracyText(), "65.5");

  // Four fields or fewer: only the kind is taken, the rest keeps its values.
  ProgramCore partial(nullptr, LoadSource{});
  partial.RestoreSettingsRow({"香港六合彩", "1｜2｜假｜9"});
  EXPECT_EQ(partial.KindText(), "香港六合彩");
  EXPECT_EQ(partial.historyColours.background, 0xFFFFFFu);
  EXPECT_TRUE(partial.history.LunarChecked());
  EXPECT_EQ(partial.planSettings.PeriodCountText(), "20");
}

TEST_F(ProgramCoreTest, StoredCorrectionsAreLaidOverTheDrawsOrTheirFailureSaid) {
  auto database = Open();
  const std::string kind = "香港六合彩";
  ASSERT_TRUE(database->SaveCorrection(kind, {"2024002", "1,2,3,4,5,6,7"}));
  ASSERT_TRUE(database->SaveCorrection(kind, {"1999001", "1,2,3,4,5,6,7"}));  // no such row
  DrawHistory history;
  history.AppendDraw("2024002", "10,11,12,13,14,15,16");
  const CorrectionsLaid laid = LayStoredCorrections(history, *database, kind);
  EXPECT_TRUE(laid.ok());
  EXPECT_EQ(laid.count, 2u);
  EXPECT_EQ(history.Snapshot()->at(0).DrawText(), "01020304050607");

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((folder_.path() / "6h.ini").c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE 香港六合彩", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  const CorrectionsLaid failed = LayStoredCorrections(history, *database, kind);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure.rfind("无法读取香港六合彩的修正记录：no such table", 0), 0u) << failed.failure;
  EXPECT_EQ(history.Snapshot()->at(0).DrawText(), "01020304050607");  // no row changed
}

// A switch empties both lists at once; a late read of the earlier kind
// changes nothing, the new kind's read fills them.
TEST_F(ProgramCoreTest, AKindSwitchTakesOnlyTheNewKindsRecords) {
  ProgramCore core(nullptr, LoadSource{});
  core.BeginKind("香港六合彩");
  core.TakeKindRecords({"香港六合彩", {"|A|B|C|D|E"}, {{"生肖", "A+B", "6"}}});
  core.BeginKind("澳门六合彩");
  EXPECT_EQ(core.KindText(), "澳门六合彩");
  EXPECT_EQ(core.plans.Count(), 0u);
  EXPECT_FALSE(core.plans.Ready());
  EXPECT_FALSE(core.favourites.Ready());
  core.TakeKindRecords({"香港六合彩", {"|A|B|C|D|E"}, {{"生肖", "A+B", "6"}}});
  EXPECT_FALSE(core.plans.Ready());
  EXPECT_TRUE(core.favourites.Listed().empty());
  core.TakeKindRecords({"澳门六合彩", {"|1|2|3|4|5"}, {}});
  EXPECT_EQ(core.plans.Texts(), std::vector<std::string>{"|1|2|3|4|5"});
  EXPECT_TRUE(core.favourites.Ready());
}

}  // namespace
}  // namespace stellix

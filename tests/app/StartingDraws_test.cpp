// A new data folder starts with the Hong Kong history shipped beside the
// executable; a folder that has a file keeps it as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/StartingDraws.h"
#include "draws/DrawStore.h"
#include "support/WholeFile.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

TEST(StartingDraws, FoundBesideTheBinFolderAndMergedIntoAnEmptyFolderOnly) {
  test::TempFolder temp;
  const auto prefix = temp.path() / "usr";
  std::filesystem::create_directories(prefix / "bin");
  EXPECT_TRUE(FindStartingDraws(prefix / "bin" / "stellix").empty());
  std::filesystem::create_directories(prefix / "share" / "stellix");
  const auto shipped = prefix / "share" / "stellix" / "hk-draws.csv";
  // Oldest first, as a hand-made file may be: the folder gets it newest first.
  std::ofstream(shipped) << "period,date,n1,n2,n3,n4,n5,n6,special\n"
                            "2025001,2025-01-02,1,2,3,4,5,6,7\n"
                            "2025002,2025-01-04,8,9,10,11,12,13,14\n";
  ASSERT_EQ(FindStartingDraws(prefix / "bin" / "stellix"), shipped);

  const auto folder = temp.path() / "data";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(SeedDataFolder(folder, shipped), "");
  const std::vector<FeedDraw> draws = DrawStore(folder, LotteryKind::HongKong).Read().draws;
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].period, "2025002");

  // A folder with a file of its own keeps it byte for byte.
  const std::string before = test::ReadWholeFile(folder / "hk-draws.csv");
  std::ofstream(shipped, std::ios::app) << "2025003,2025-01-07,1,2,3,4,5,6,8\n";
  EXPECT_EQ(SeedDataFolder(folder, shipped), "");
  EXPECT_EQ(test::ReadWholeFile(folder / "hk-draws.csv"), before);
}

TEST(StartingDraws, ABrokenShippedFileIsNamedAndNothingIsWritten) {
  test::TempFolder temp;
  const auto shipped = temp.path() / "hk-draws.csv";
  std::ofstream(shipped) << "2025001,2025-01-02,1,2,3,4,5,6,50\n";
  const std::string failure = SeedDataFolder(temp.path() / "none", shipped);
  EXPECT_NE(failure.find("50"), std::string::npos) << failure;
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "none" / "hk-draws.csv"));
  // Nothing shipped: nothing to do.
  EXPECT_EQ(SeedDataFolder(temp.path(), {}), "");
}

}  // namespace
}  // namespace stellix

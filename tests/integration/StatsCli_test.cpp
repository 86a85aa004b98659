// Runs the real stellix-cli stats and trend on the six draws of
// StatFixture.h written as a draw file.
#include <gtest/gtest.h>

#include "stats/StatCsv.h"
#include "stats/StatFixture.h"
#include "support/CliRun.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using test::OutputLines;

// folder_ is declared before file_, so the folder exists when file_ is built from its path.
class StatsCli : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteDrawCsv(file_, test::CountedByEyeFeed()); }

  test::CliResult Run(std::vector<std::string> arguments) {
    // --draws always goes last, after the subcommand and its options.
    arguments.insert(arguments.end(), {"--draws", file_.string()});
    return test::RunCli(arguments);
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_.path() / "draws.csv";
};

// One line per number from 01 to 49. Count and percent cover only the last 4 draws, so 2 hits give
// "50". The expected 2.04082 is 100/49.
TEST_F(StatsCli, StatsWritesOneLinePerItemInItemOrder) {
  const test::CliResult run = Run({"stats", "--item", "special", "--last", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = OutputLines(run.out);
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(
      lines[0],
      R"({"item": "01", "count": 0, "percent": "0", "expected_percent": "2.04082", "omission": 6, "max_omission": 4})");
  EXPECT_EQ(
      lines[48],
      R"({"item": "49", "count": 2, "percent": "50", "expected_percent": "2.04082", "omission": 0, "max_omission": 1})");

  // Without --last: the newest 100, which is all six here.
  const auto zodiac = OutputLines(Run({"stats", "--item", "zodiac"}).out);
  // Twelve zodiac lines. The expected 10.2041 is 5/49, i.e. five numbers per item.
  ASSERT_EQ(zodiac.size(), 12u);
  EXPECT_EQ(
      zodiac[4],
      R"({"item": "龙", "count": 3, "percent": "50", "expected_percent": "10.2041", "omission": 0, "max_omission": 2})");
}

TEST_F(StatsCli, TrendWritesEveryDrawOldestFirstAndTheSummary) {
  const test::CliResult run = Run({"trend", "--item", "size", "--last", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The counts [1, 1, 2] show the column order 大, 小, 和. Each omission entry is the number of draws
  // since that column last appeared, 0 in its own draw.
  EXPECT_EQ(OutputLines(run.out),
            (std::vector<std::string>{R"({"period": "2024003", "items": ["大"], "omissions": [0, 1, 3]})",
                                      R"({"period": "2024004", "items": ["和"], "omissions": [1, 2, 0]})",
                                      R"({"period": "2024005", "items": ["小"], "omissions": [2, 0, 1]})",
                                      R"({"period": "2024006", "items": ["和"], "omissions": [3, 1, 0]})",
                                      R"({"count": [1, 1, 2], "mean_omission": ["1.5", "1.5", "0.666667"], )"
                                      R"("max_omission": [3, 2, 1], "max_run": [1, 1, 1]})"}));
  // --last 0 gives all six draws plus the summary, seven lines in all.
  const auto regular = OutputLines(Run({"trend", "--item", "regular", "--last", "0"}).out);
  ASSERT_EQ(regular.size(), 7u);
  // rfind with position 0 is a starts-with test.
  EXPECT_EQ(regular[4].rfind(R"({"period": "2024005", "items": ["01", "02", "03", "04", "05", "07"], )", 0), 0u)
      << regular[4];
}

TEST_F(StatsCli, CsvIsThePagesFile) {
  const auto table = TableOfNewestDraw(test::CountedByEyeDraws());
  const test::CliResult stats = Run({"stats", "--item", "element", "--last", "4", "--csv"});
  ASSERT_EQ(stats.status, 0) << stats.err;
  // --csv output must equal the in-process CSV writers on the same draws, and trend without --last
  // covers all 6.
  EXPECT_EQ(stats.out,
            StatisticsCsv(ComputeItemStatistics(test::CountedByEyeDraws(), StatItemKind::Element, 4, *table)));
  const test::CliResult trend = Run({"trend", "--item", "tail", "--csv"});
  ASSERT_EQ(trend.status, 0) << trend.err;
  EXPECT_EQ(trend.out, TrendCsv(BuildTrendGrid(test::CountedByEyeDraws(), StatItemKind::Tail, 6)));
  EXPECT_EQ(trend.out.substr(0, 3), kUtf8ByteOrderMark);
}

TEST_F(StatsCli, BadInputFailsWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {{"stats", "--item", "colours"},
                                                       {"trend", "--item", "special", "--last", "abc"},
                                                       {"stats", "--item", "size", "--last", "-1"},
                                                       {"trend"}};
  // Every bad case must exit with status 2, print a message on stderr and print nothing on stdout.
  for (const auto& arguments : cases) {
    const test::CliResult run = Run(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0] << " " << (arguments.size() > 2 ? arguments[2] : "");
    EXPECT_FALSE(run.err.empty());
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  const test::CliResult missing =
      test::RunCli({"stats", "--item", "head", "--draws", (folder_.path() / "none.csv").string()});
  EXPECT_EQ(missing.status, 2);
  // A missing draw file's error message names the file.
  EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace stellix

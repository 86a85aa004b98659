// Runs the real stellix-cli backtest and walk-forward commands: figures of
// a small hand-made draw file, the output that must not depend on the
// number of workers, and the refusals of bad input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "formula/PredictFromDraw.h"
#include "support/CliRun.h"
#include "support/DrawBuilders.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

// Parses output as JSON Lines, one document per line. A line that is not JSON throws from parse
// and fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A draw file of 2024 whose periods give hit, hit, miss, hit, miss (oldest
// first) for the constant formula 1+1 (the same 20 numbers every period).
class BacktestCli : public ::testing::Test {
 protected:
  // The formula 1+1 gives the same 20 numbers for every draw. "hit" is a number in that list, and
  // "miss" is the smallest number from 1 upward whose two-digit text does not occur in the
  // prediction.
  void SetUp() override {
    const std::string prediction = PredictFromDraw("1+1", "01020304050607", 20, "", *test::Table2024());
    const int hit = std::stoi(prediction.substr(0, 2));
    int miss = 1;
    while (prediction.find(test::TwoDigits(miss)) != std::string::npos) ++miss;
    const std::string pattern = "HHMHM";
    std::vector<int> specials;
    // Reverses HHMHM so that index 0 is the newest period, then appends a miss and a hit. Traced
    // as 2024100 = M, 099 = H, 098 = M, 097 = H, 096 = H, 095 = M, 094 = H, this matches the
    // expected hits from 2024096 onward.
    for (std::size_t i = pattern.size(); i-- > 0;) specials.push_back(pattern[i] == 'H' ? hit : miss);
    specials.push_back(miss);
    specials.push_back(hit);
    // Seven draws of 2024 ending at period 100. Six fixed numbers, 41 to 46, plus the special that
    // decides hit or miss.
    test::WriteDrawCsv(file_, test::DrawsOfYear(2024, 100, static_cast<int>(specials.size()), "2024-06-01", [&](int i) {
                         return std::array<int, 7>{41, 42, 43, 44, 45, 46, specials[static_cast<std::size_t>(i)]};
                       }));
  }

  test::TempFolder folder_;
  // Declared after folder_, so folder_ is already built when its path is read here.
  std::string file_ = (folder_.path() / "draws.csv").string();
};

// With window 2, the rolling accuracy over the latest two targets is null at the first target,
// then H,H = 100, H,M = 50, M,H = 50, H,M = 50. The chance 40.8163 is 20/49 as a percentage.
TEST_F(BacktestCli, PeriodLinesAndSummaryOfAHandCountedHistory) {
  const test::CliResult run = test::RunCli({"backtest", "--draws", file_, "--year", "2024", "--formula", "1+1",
                                            "--kind", "special", "--count", "20", "--window", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 6u);
  const char* periods[] = {"2024096", "2024097", "2024098", "2024099", "2024100"};  // oldest target first
  const bool hits[] = {true, true, false, true, false};
  const nlohmann::json rolling[] = {nullptr, "100", "50", "50", "50"};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i]["period"], periods[i]);
    EXPECT_EQ(lines[i]["hit"], hits[i]);
    EXPECT_EQ(lines[i]["covered"], 20);
    EXPECT_EQ(lines[i]["rolling_accuracy"], rolling[i]);
    EXPECT_EQ(lines[i]["rolling_chance"], i == 0 ? nlohmann::json(nullptr) : nlohmann::json("40.8163"));
  }
  const std::string first = run.out.substr(0, run.out.find('\n'));
  // Fixes the key order and spacing: period first, then prediction.
  EXPECT_EQ(first.rfind("{\"period\": \"2024096\", \"prediction\": ", 0), 0u) << first;

  // Three hits of five at 20/49 a period: C(5,3)p³q² + C(5,4)p⁴q + p⁵.
  const double p = 20.0 / 49.0, q = 1 - p;
  // Chance of three or more hits in five periods at p = 20/49, printed with %.6g to match the
  // CLI's text.
  const double tail = 10 * std::pow(p, 3) * q * q + 5 * std::pow(p, 4) * q + std::pow(p, 5);
  char pText[32];
  std::snprintf(pText, sizeof pText, "%.6g", tail);
  const nlohmann::json& summary = lines[5];
  EXPECT_EQ(summary["periods"], 5);
  EXPECT_EQ(summary["hits"], 3);
  EXPECT_EQ(summary["misses"], 2);
  EXPECT_EQ(summary["accuracy"], "60");
  EXPECT_EQ(summary["chance"], "40.8163");
  EXPECT_EQ(summary["expected_hits"], "2.04082");  // 100/49, a text like every figure
  EXPECT_EQ(summary["p_value"], pText);
  // In H H M H M, the longest hit run is 2 and the longest miss run is 1.
  EXPECT_EQ(summary["longest_hit_run"], 2);
  EXPECT_EQ(summary["longest_miss_run"], 1);

  // The newest four draws: P = 4, the two newest periods.
  const test::CliResult last = test::RunCli({"backtest", "--draws", file_, "--year", "2024", "--formula", "1+1",
                                             "--count", "20", "--last", "4"});
  // Targets 2024099 (hit) and 2024100 (miss), so the summary counts one hit.
  ASSERT_EQ(last.status, 0) << last.err;
  const auto lastLines = JsonLines(last.out);
  ASSERT_EQ(lastLines.size(), 3u);
  EXPECT_EQ(lastLines[0]["period"], "2024099");
  EXPECT_EQ(lastLines[2]["hits"], 1);
}

// Every refusal exits with status 2, prints nothing on stdout, and names the problem on stderr.
TEST_F(BacktestCli, BadInputIsRefusedOnStderrWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const std::string sample = test::SampleDrawFile();  // 468 draws
  const Case cases[] = {
      {{"backtest", "--draws", file_, "--formula", ""}, "empty"},
      {{"backtest", "--draws", file_, "--formula", "A+(B"}, "malformed"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--kind", "dragon"}, "unknown kind"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--count", "many"}, "--count"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--count", "0"}, "--count"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--window", "x"}, "--window"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--window", "0"}, "--window"},
      {{"backtest", "--draws", file_, "--formula", "A+B", "--last", "2"}, "--last"},
      {{"backtest", "--draws", folder_.path().string() + "/none.csv", "--formula", "A+B"}, "none.csv"},
      {{"walk-forward", "--draws", sample, "--holdout", "50", "--folds", "10"}, "K × F = 500 期"},
      {{"walk-forward", "--draws", sample, "--holdout", "ten"}, "--holdout"},
      {{"walk-forward", "--draws", sample, "--periods", "2"}, "期数 P"},
      {{"walk-forward", "--draws", sample, "--kind", "stars"}, "unknown kind"},
  };
  for (const Case& c : cases) {
    const test::CliResult run = test::RunCli(c.arguments);
    // Labels each case by its command and last argument.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// The sample draws, a few formulas per fold: one line per fold and the
// summary, the same on one worker as on two.
TEST(WalkForwardCli, ASeededRunPrintsTheSameOnOneAndTwoWorkers) {
  // A fixed seed makes the run repeatable. Only the thread count differs between the two runs.
  std::vector<std::string> arguments = {"walk-forward",
                                        "--draws",
                                        test::SampleDrawFile(),
                                        "--year",
                                        "2024",
                                        "--kind",
                                        "special",
                                        "--periods",
                                        "20",
                                        "--min",
                                        "55",
                                        "--holdout",
                                        "5",
                                        "--folds",
                                        "3",
                                        "--formulas",
                                        "3",
                                        "--candidates",
                                        "1500",
                                        "--seed",
                                        "11"};
  std::vector<std::string> one = arguments, two = arguments;
  one.insert(one.end(), {"--threads", "1"});
  two.insert(two.end(), {"--threads", "2"});
  const test::CliResult first = test::RunCli(one);
  const test::CliResult second = test::RunCli(two);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  // The whole output must match byte for byte, whatever the number of workers.
  EXPECT_EQ(first.out, second.out);
  const auto lines = JsonLines(first.out);
  ASSERT_EQ(lines.size(), 4u);
  int hits = 0, listed = 0;
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(lines[static_cast<std::size_t>(f)]["fold"], f + 1);
    hits += lines[static_cast<std::size_t>(f)]["hits"].get<int>();
    listed += lines[static_cast<std::size_t>(f)]["listed"].get<int>();
    // Each listed formula is scored on each of the 5 holdout periods, so hits plus misses is five
    // times the listed count.
    EXPECT_EQ(lines[static_cast<std::size_t>(f)]["hits"].get<int>() +
                  lines[static_cast<std::size_t>(f)]["misses"].get<int>(),
              5 * lines[static_cast<std::size_t>(f)]["listed"].get<int>());
  }
  // The summary line carries the fold count and the sums of the per-fold figures.
  EXPECT_EQ(lines[3]["folds"], 3);
  EXPECT_EQ(lines[3]["listed"], listed);
  EXPECT_EQ(lines[3]["hits"], hits);
  EXPECT_GT(listed, 0);
}

}  // namespace
}  // namespace stellix

// stellix-cli verify-plan and plan-search on a small draw file written here.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "formula/PredictFromDraw.h"
#include "search/FormulaVerification.h"
#include "support/CliRun.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"
#include "support/TempFolder.h"

namespace stellix::test {
namespace {

using nlohmann::json;

// Five formulas joined by "|" after a leading "|", in the order special, zodiac, head, tail,
// colour that the plan-search test rebuilds; the prediction row checks the first, second and fifth
// against PredictFromDraw.
constexpr const char* kPlan = "|A+B|C*2|G-1|D+E|F";

// 30 draws of 2024, newest first, the newest 2024099 with the special
// number 07 (木狗 in 2024).
class CliPlansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty path means the temporary folder was not made; the assertion ends SetUp before
    // anything is written.
    ASSERT_FALSE(folder_.path().empty());
    const auto draws = DrawsOfYear(2024, 99, 30, "2024-06-01", [](int i) {
      std::array<int, 7> numbers{};
      // The six main numbers step by 5 per draw and 7 per position: draw 0 gets 11, 18, 25, 32,
      // 39, 46, and draw 1 gets 16, 23, 30, 37, 44, 2.
      for (int n = 0; n < 6; ++n) numbers[static_cast<std::size_t>(n)] = (i * 5 + n * 7 + 10) % 49 + 1;
      // Draw 0, the newest, gets special 07 so that the newest row's text and hit are known in
      // advance; draw 1 gets 11 % 49 + 1 = 12.
      numbers[6] = i == 0 ? 7 : (i * 11) % 49 + 1;
      return numbers;
    });
    WriteDrawCsv(drawsFile_, draws);
    // The newest draw's draw text, for the predictions of the prediction row.
    newestDrawText_ = DrawTextOf(draws.front().numbers);
  }

  // Every command reads the CSV written in SetUp and uses the 2024 table, the same one the
  // expected predictions are computed with.
  std::vector<std::string> Source() const { return {"--draws", drawsFile_.string(), "--year", "2024"}; }

  CliResult RunCommand(const std::string& command, std::vector<std::string> arguments) const {
    std::vector<std::string> all = {command};
    for (const std::string& a : Source()) all.push_back(a);
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunCli(all);
  }

  // Splits the output at newlines and parses each line as one JSON value; a line that is not JSON
  // throws and fails the test.
  static std::vector<json> Lines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  TempFolder folder_;
  // Built from folder_, so folder_ must stay declared above it, because members are constructed in
  // declaration order.
  std::filesystem::path drawsFile_ = folder_.path() / "draws.csv";
  std::string newestDrawText_;
};

TEST_F(CliPlansTest, VerifyPlanPrintsTheGridAndThePredictionRowsChart) {
  const CliResult result = RunCommand("verify-plan", {"--plan", kPlan, "--periods", "20"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json out = json::parse(result.out);
  EXPECT_EQ(out["plan"], kPlan);
  const json& rows = out["rows"];
  // One prediction row for the coming period plus 19 draw rows, from 2024099 down to 2024081.
  ASSERT_EQ(rows.size(), 20u);

  const json& prediction = rows[0];
  EXPECT_EQ(prediction["row"], 1);
  EXPECT_EQ(prediction["cells"][0]["text"], "等待开奖...");
  EXPECT_EQ(prediction["cells"][0]["colour"], nullptr);
  EXPECT_EQ(prediction["cells"][4]["text"], "泄");
  EXPECT_EQ(prediction["cells"][4]["colour"], "#00FF00");
  EXPECT_EQ(prediction["cells"][4]["background"], "#FF8000");
  EXPECT_FALSE(prediction.contains("hits"));
  // The predictions come from the newest draw with the table of --year.
  const auto& table = Table2024();
  EXPECT_EQ(prediction["predictions"]["special"], PredictFromDraw("A+B", newestDrawText_, 20, "", *table));
  EXPECT_EQ(prediction["predictions"]["zodiac"], PredictFromDraw("C*2", newestDrawText_, 5, "生肖", *table));
  EXPECT_EQ(prediction["predictions"]["colour"], PredictFromDraw("F", newestDrawText_, 2, "波色", *table));

  const json& newest = rows[1];
  EXPECT_EQ(newest["cells"][0]["text"], "2024099");
  EXPECT_EQ(newest["cells"][1]["text"], "07木狗");
  EXPECT_EQ(newest["cells"][1]["colour"], "#FF0000");
  // The newest draw's special is 07, so its special hit is whether the special prediction shown on
  // that row contains "07"; the check cell must show the matching mark.
  const bool specialHit = newest["predictions"]["special"].get<std::string>().find("07") != std::string::npos;
  EXPECT_EQ(newest["hits"]["special"], specialHit);
  EXPECT_EQ(newest["cells"][2]["text"], specialHit ? "√" : "×");
  // Row 19 is the 19th draw: 2024099 minus 18 gives 2024081.
  EXPECT_EQ(rows[19]["cells"][0]["text"], "2024081");

  const json& chart = out["chart"];
  // The chart is labelled for the period after the newest draw, 099 plus one.
  EXPECT_EQ(chart["period_label"], "第 100 期");
  EXPECT_EQ(chart["special"], prediction["predictions"]["special"]);
  EXPECT_EQ(chart["zodiacs"].size(), 3u);
  EXPECT_EQ(chart["waves"].size(), 2u);
  // The draw text opens with the newest period and a CRLF and ends with its special number.
  EXPECT_TRUE(chart["draw"].get<std::string>().starts_with("第 2024099 期\r\n")) << chart["draw"];
  EXPECT_TRUE(chart["draw"].get<std::string>().ends_with(" 特 07")) << chart["draw"];
}

TEST_F(CliPlansTest, VerifyPlanLimitsThePeriodsToTheDrawsAndRefusesANonPlan) {
  // Asking for 1000 periods gives 30 rows, the number of draws written; 1 and -3 both give a
  // single row; the chart label does not depend on the count.
  for (const auto& [periods, rows] : {std::pair{"1000", 30u}, std::pair{"1", 1u}, std::pair{"-3", 1u}}) {
    const CliResult result = RunCommand("verify-plan", {"--plan", kPlan, "--periods", periods});
    ASSERT_EQ(result.status, 0) << result.err;
    const json out = json::parse(result.out);
    EXPECT_EQ(out["rows"].size(), rows) << periods;
    EXPECT_EQ(out["chart"]["period_label"], "第 100 期") << periods;
  }
  // Four fields, five fields with an empty last one, and an empty text are each refused with
  // status 2, an error message and nothing on standard output.
  for (const char* plan : {"|A|B|C|D", "|A|B|C|D|", ""}) {
    const CliResult result = RunCommand("verify-plan", {"--plan", plan});
    EXPECT_EQ(result.status, 2) << plan;
    EXPECT_FALSE(result.err.empty());
    EXPECT_TRUE(result.out.empty());
  }
}

TEST_F(CliPlansTest, PlanSearchPrintsTheNumberedPlansAndRepeatsThemWithASeed) {
  // Twenty periods, a 50 % floor, two plans wanted and a fixed seed, so that a second run can be
  // compared with the first.
  const std::vector<std::string> arguments = {"--periods", "20", "--min", "50", "--plans", "2", "--seed", "5"};
  const CliResult first = RunCommand("plan-search", arguments);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<json> lines = Lines(first.out);
  // Two plan lines followed by one summary line holding the plan count and the candidates tried.
  ASSERT_EQ(lines.size(), 3u) << first.out;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i]["name"], "方案" + std::to_string(i + 1));
    const std::string plan = lines[i]["plan"];
    EXPECT_EQ(plan, "|" + lines[i]["formulas"]["special"].get<std::string>() + "|" +
                        lines[i]["formulas"]["zodiac"].get<std::string>() + "|" +
                        lines[i]["formulas"]["head"].get<std::string>() + "|" +
                        lines[i]["formulas"]["tail"].get<std::string>() + "|" +
                        lines[i]["formulas"]["colour"].get<std::string>());
    // Every formula of a found plan is above 50 % over the 19 periods its
    // verification shows (10 hits or more), with the accuracy printed.
    const CliResult verified = RunCommand("verify-plan", {"--plan", plan, "--periods", "20"});
    ASSERT_EQ(verified.status, 0) << verified.err;
    const json rows = json::parse(verified.out)["rows"];
    for (const char* kind : {"special", "zodiac", "head", "tail", "colour"}) {
      int hits = 0;
      // Row 0 is the prediction row without hits, so counting starts at row 1 and covers the 19
      // draws.
      for (std::size_t r = 1; r < rows.size(); ++r) hits += rows[r]["hits"][kind].get<bool>() ? 1 : 0;
      // 10 of 19 is about 52.6 % and 9 of 19 about 47.4 %, so 10 is the smallest count above 50 %.
      EXPECT_GE(hits, 10) << plan << " " << kind;
      // Misses are the 19 periods minus the hits; the printed accuracy must equal the text formed
      // from that pair.
      EXPECT_EQ(lines[i]["accuracy"][kind], AccuracyText(*AccuracyOf(hits, 19 - hits))) << plan << " " << kind;
    }
  }
  EXPECT_EQ(lines[2]["plans"], 2);

  // The same arguments with the same seed must reproduce both plan lines exactly; of the summary,
  // only the candidate count is compared.
  const std::vector<json> again = Lines(RunCommand("plan-search", arguments).out);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0], lines[0]);
  EXPECT_EQ(again[1], lines[1]);
  EXPECT_EQ(again[2]["candidates"], lines[2]["candidates"]);
}

TEST_F(CliPlansTest, PlanSearchEndsAfterTheCandidateLimitWithNoPlan) {
  // With a 100 % floor the test expects no plan within 25 candidates, so only the summary line
  // appears, with 0 plans and exactly 25 candidates.
  const CliResult result = RunCommand("plan-search", {"--min", "100", "--candidates", "25", "--seed", "1"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<json> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["plans"], 0);
  EXPECT_EQ(lines[0]["candidates"], 25);
  // Asking for zero plans is an argument error, status 2.
  EXPECT_EQ(RunCommand("plan-search", {"--plans", "0"}).status, 2);
}

}  // namespace
}  // namespace stellix::test

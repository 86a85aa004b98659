// Runs the real stellix-cli search and history commands on a small draw
// file written into the test's temporary folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "search/FormulaHistoryView.h"
#include "search/FormulaVerification.h"
#include "storage/Database.h"
#include "support/CliRun.h"
#include "support/DrawBuilders.h"
#include "support/FeeddProcess.h"
#include "support/Table2024.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

// Exit status and standard output of one run. status stays -1 when popen fails or the process does
// not exit normally.
struct CliRun {
  int status = -1;
  std::string out;
};

// Runs the binary through the shell with stderr discarded, so a failing run shows only its status.
// The arguments go in unquoted, which is why callers quote formulas such as 'A+B' themselves. Any
// input is written to a file in a fresh temporary folder and redirected to stdin, and the folder
// outlives pclose as a local of this function.
CliRun RunCli(const std::string& arguments, const std::string& input = {}) {
  std::string command = std::string(STELLIX_CLI_PATH) + " " + arguments + " 2>/dev/null";
  test::TempFolder folder;
  if (!input.empty()) {
    const auto inputFile = folder.path() / "input.jsonl";
    std::ofstream(inputFile) << input;
    command += " < " + inputFile.string();
  }
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // A child ended by a signal has no exit code and maps to -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> Lines(const std::string& text) { return test::OutputLines(text); }

class SearchCli : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (folder_.path() / "draws.csv").string();
    // Thirty deterministic draws, where number k of draw i is (7i + 11k) % 49 + 1. Draw 0, for
    // example, gives 1, 12, 23, 34, 45, 7, 18, and that last 18 is the special number the
    // uncorrected history shows for 2024100.
    test::WriteDrawCsv(file_, test::DrawsOfYear(2024, 100, 30, "2024-06-01", [](int i) {
                         std::array<int, 7> numbers{};
                         for (int k = 0; k < 7; ++k) numbers[static_cast<std::size_t>(k)] = (i * 7 + k * 11) % 49 + 1;
                         return numbers;
                       }));
  }

  // The draws as the program holds them after loading the file.
  DrawSnapshot Draws() const { return test::HistoryOf(ReadDrawCsvFile(file_), SystemToday); }

  test::TempFolder folder_;
  std::string file_;
};

TEST_F(SearchCli, SearchPrintsOneLinePerListedFormulaAndASummary) {
  // --min -1 lets every candidate through, so the first three formulas are listed whatever their
  // accuracy.
  const CliRun two = RunCli("search --draws " + file_ + " --seed 5 --threads 2 --min -1 --limit 3");
  ASSERT_EQ(two.status, 0);
  const auto lines = Lines(two.out);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    const auto row = nlohmann::ordered_json::parse(lines[static_cast<std::size_t>(i)]);
    std::vector<std::string> keys;
    for (const auto& item : row.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"formula", "accuracy", "next", "hit_run", "miss_run", "chance", "p_value"}));
    EXPECT_TRUE(row["accuracy"].is_string());
    EXPECT_TRUE(row["chance"].is_string());
    EXPECT_TRUE(row["p_value"].is_string());
    EXPECT_TRUE(row["next"].get<std::string>().ends_with(" "));
    EXPECT_TRUE(row["hit_run"].is_number_integer());
    // Exactly one of the two runs is active, so hit_run is 0 exactly when miss_run is positive.
    EXPECT_EQ(row["hit_run"].get<int>() == 0, row["miss_run"].get<int>() > 0);
  }
  const auto summary = nlohmann::json::parse(lines[3]);
  EXPECT_GE(summary["candidates"].get<int>(), 3);  // a second worker may have verified one more
  EXPECT_TRUE(summary["seconds"].is_number());
  EXPECT_TRUE(summary["per_second"].is_number());

  const CliRun one = RunCli("search --draws " + file_ + " --seed 5 --threads 1 --min -1 --limit 3");
  ASSERT_EQ(one.status, 0);
  const auto oneLines = Lines(one.out);
  ASSERT_EQ(oneLines.size(), 4u);
  // All lines but the summary, whose timings differ, must match between one and two threads with
  // the same seed.
  EXPECT_EQ(std::vector<std::string>(oneLines.begin(), oneLines.end() - 1),
            std::vector<std::string>(lines.begin(), lines.end() - 1));
}

TEST_F(SearchCli, SearchListedRowsAgreeWithTheHistoryCommand) {
  const CliRun search = RunCli("search --draws " + file_ +
                               " --year 2024 --kind tail --count 5 --periods 12 --min 40 "
                               "--seed 8 --candidates 400 --limit 400");
  ASSERT_EQ(search.status, 0);
  const auto lines = Lines(search.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines.back())["candidates"].get<int>(), 400);
  std::string requests;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto row = nlohmann::json::parse(lines[i]);
    requests +=
        nlohmann::json{{"formula", row["formula"]}, {"kind", "tail"}, {"count", 5}, {"periods", 12}, {"year", 2024}}
            .dump() +
        "\n";
  }
  // One JSON request per line on stdin. Each answer comes back on its own line, in request order.
  const CliRun history = RunCli("history --batch --draws " + file_, requests);
  ASSERT_EQ(history.status, 0);
  const auto answers = Lines(history.out);
  // The search output has one extra line, its summary.
  ASSERT_EQ(answers.size() + 1, lines.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto row = nlohmann::json::parse(lines[i]);
    const auto answer = nlohmann::json::parse(answers[i]);
    EXPECT_EQ(answer["accuracy"], row["accuracy"]);
    EXPECT_EQ(answer["next"], row["next"]);  // 下期参考 = 下期号码
    // Each listed row must clear --min 40.
    EXPECT_GT(std::stod(row["accuracy"].get<std::string>()), 40.0);
  }
}

TEST_F(SearchCli, HistoryPrintsTheHistoryBoxTextExactly) {
  // The CLI output must equal, byte for byte, the text that BuildFormulaHistory produces in
  // process from the same draws and table. The special kind corresponds to PredictKind::Numbers.
  const CliRun run = RunCli("history --draws " + file_ + " --year 2024 --formula 'A+B' --kind special --periods 20");
  ASSERT_EQ(run.status, 0);
  const FormulaHistory expected =
      BuildFormulaHistory("A+B", *Draws(), *test::Table2024(), PredictKind::Numbers, 20, 20);
  EXPECT_EQ(run.out, expected.text);
  EXPECT_NE(run.out.find(" 计划号码： "), std::string::npos);

  // More periods than draws: the 30 draws give 28 lines.
  const CliRun all = RunCli("history --draws " + file_ + " --year 2024 --formula 'A+B' --periods 500");
  ASSERT_EQ(all.status, 0);
  std::size_t lines = 0;
  // Counts the plan lines by restarting each search one character past the last match.
  for (auto at = all.out.find(" 计划号码： "); at != std::string::npos; at = all.out.find(" 计划号码： ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 28u);
  EXPECT_NE(all.out.find("当前正确期数："), std::string::npos);
}

TEST_F(SearchCli, HistoryBatchAnswersEveryLine) {
  const std::string input =
      "{\"formula\":\"A+B\",\"kind\":\"zodiac\",\"periods\":2}\n"
      "{\"formula\":\"A+B\",\"kind\":\"square\"}\n"
      "{\"formula\":\"A+B\",\"periods\":20,\"year\":2024}\n";
  // Only 2 periods of zodiac leave no accuracy and 0 hits. "square" is a kind that history
  // rejects, giving an error line without stopping the batch. The third line, with no kind, is
  // checked against PredictKind::Numbers.
  const CliRun run = RunCli("history --batch --draws " + file_, input);
  ASSERT_EQ(run.status, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  const auto undefined = nlohmann::json::parse(lines[0]);
  EXPECT_TRUE(undefined["accuracy"].is_null());
  EXPECT_EQ(undefined["hits"].get<int>(), 0);
  EXPECT_TRUE(nlohmann::json::parse(lines[1]).contains("error"));
  const auto full = nlohmann::json::parse(lines[2]);
  const FormulaHistory expected =
      BuildFormulaHistory("A+B", *Draws(), *test::Table2024(), PredictKind::Numbers, 20, 20);
  EXPECT_EQ(full["text"].get<std::string>(), expected.text);
  EXPECT_EQ(full["hits"].get<int>(), expected.hits);
  EXPECT_EQ(full["misses"].get<int>(), expected.misses);
  ASSERT_TRUE(expected.accuracy);
  EXPECT_EQ(full["accuracy"].get<std::string>(), AccuracyText(*expected.accuracy));
  EXPECT_EQ(full["next"].get<std::string>(), expected.next);
}

TEST_F(SearchCli, DrawsFromTheServerEqualDrawsFromTheFile) {
  // Starts the feed server with the draw file as its hk source, so both runs below read the same
  // draws.
  test::FeeddProcess feedd({"--hk", file_});
  ASSERT_TRUE(feedd.ok());
  const std::string history = "history --year 2024 --formula 'A*3-G' --kind zodiac --periods 25";
  const CliRun fromFile = RunCli(history + " --draws " + file_);
  const CliRun fromServer = RunCli(history + " --server " + feedd.Base() + " --lottery hk");
  ASSERT_EQ(fromFile.status, 0);
  ASSERT_EQ(fromServer.status, 0);
  EXPECT_EQ(fromServer.out, fromFile.out);
  EXPECT_NE(fromFile.out.find("2024100 计划号码"), std::string::npos);
}

TEST_F(SearchCli, CorrectionsOfTheDatabaseAreLaidOverTheDraws) {
  const auto dbFile = folder_.path() / "6h.ini";
  {
    Database::OpenResult opened = Database::Open(dbFile);
    ASSERT_TRUE(opened);
    // Row 1 (period 2024100) gets the special number 48.
    ASSERT_TRUE(opened.database->SaveCorrection("香港六合彩", {"2024100", "01,02,03,04,05,06,48"}));
  }
  const std::string history = "history --draws " + file_ + " --year 2024 --formula 'A+B' --periods 5";
  const CliRun plain = RunCli(history);
  const CliRun corrected = RunCli(history + " --db " + dbFile.string());
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(corrected.status, 0);
  // The newest period's line: the last line before the summary.
  const auto newestLine = [](const std::string& text) {
    // rfind finds the last occurrence, and the substring ends at the following CRLF.
    const auto start = text.rfind("2024100 计划号码：");
    return start == std::string::npos ? std::string() : text.substr(start, text.find("\r\n", start) - start);
  };
  // Either verdict mark is accepted, because only the corrected special number 48 is being tested.
  EXPECT_TRUE(newestLine(corrected.out).ends_with("特码：48  √") || newestLine(corrected.out).ends_with("特码：48  ×"))
      << newestLine(corrected.out);
  EXPECT_TRUE(newestLine(plain.out).find("特码：18  ") != std::string::npos) << newestLine(plain.out);
}

TEST_F(SearchCli, BadInputIsAUsageError) {
  // Each case is a usage error with status 2: an unsupported kind for search, both run filters at
  // once, a year out of range, history without a formula, and a draw file that does not exist.
  EXPECT_EQ(RunCli("search --draws " + file_ + " --kind square").status, 2);
  EXPECT_EQ(RunCli("search --draws " + file_ + " --hit-run 2 --miss-run 2").status, 2);
  EXPECT_EQ(RunCli("history --draws " + file_ + " --formula A --year 1800").status, 2);
  EXPECT_EQ(RunCli("history --draws " + file_).status, 2);
  EXPECT_EQ(RunCli("history --draws " + (folder_.path() / "missing.csv").string() + " --formula A").status, 2);
}

}  // namespace
}  // namespace stellix

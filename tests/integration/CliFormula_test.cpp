// stellix-cli's formula commands: their output formats are a public
// interface, so they are checked byte for byte.
#include <gtest/gtest.h>

#include "support/CliRun.h"

namespace stellix::test {
namespace {

// The standard input given, the expected exit status and the expected stdout. An empty out means
// stdout is not compared.
struct Case {
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string out;
};

TEST(CliFormula, CommandsAnswerExactly) {
  const Case cases[] = {
      {{"eval", "1+2*3"}, "", 0, "7\n"},
      {{"eval", "5/0"}, "", 0, "\n"},
      {{"eval", "--batch"},
       "{\"formula\": \"1/3\"}\n{\"formula\": \"1+\"}\nnot json\n{\"formula\": 5}\n",
       0,
       "{\"value\": \"0.3333333333333\", \"error\": \"\"}\n{\"value\": \"\", \"error\": \"#967,表达式错误\"}\n"},
      {{"tokens", "1+2"}, "", 0, "[1]1= 1   [2]2= +   [3]1= 2   \n"},
      {{"format", "-2*-3"}, "", 0, "-2 * -3\n"},
      {{"lunar", "2024-02-10"},
       "",
       0,
       "{\"year\": 2024, \"month\": 1, \"leap\": false, \"day\": 1, \"zodiac\": \"龙\"}\n"},
      {{"predict", "--year", "2024", "--formula", "A+B", "--draw", "01020304050607", "--count", "20", "--kind", ""},
       "",
       0,
       "01 02 03 09 10 11 13 14 15 22 24 25 27 33 34 35 36 38 39 49 \n"},
      // A formula is read as a formula box reads it: blanks at its ends
      // trimmed, a character nobody can see refused with its place.
      {{"predict", "--year", "2024", "--formula", " A+B\t", "--draw", "01020304050607", "--count", "20", "--kind", ""},
       "",
       0,
       "01 02 03 09 10 11 13 14 15 22 24 25 27 33 34 35 36 38 39 49 \n"},
      {{"predict", "--batch"},
       "{\"year\": 2024, \"formula\": \"A+\xE2\x80\x8B"
       "B\", \"draw\": \"01020304050607\", \"count\": 2}\n",
       0,
       "{\"error\": \"公式的第 3 个字符是看不见的 U+200B（零宽空格），请删除后再试\"}\n"},
      {{"predict", "--year", "2024", "--formula",
        "A+\xE2\x80\x8B"
        "B",
        "--draw", "01020304050607"},
       "",
       2,
       ""},
      {{"predict", "--year", "2024", "--formula", "A3B*2-C", "--draw", "01020304050607", "--count", "5", "--kind",
        "生肖"},
       "",
       0,
       "兔 马 狗 龙 蛇 \n"},
      {{"predict", "--batch"},
       "{\"year\": 2024, \"formula\": \"A+B\", \"draw\": \"01020304050607\", \"count\": 2, \"kind\": \"波色\"}\n"
       "{\"year\": 2024}\n",
       0,
       "{\"prediction\": \"绿 蓝 \"}\n{\"error\": \"missing field \\\"formula\\\"\"}\n"},
      {{"generate", "-n", "2", "--seed", "5"}, "", 0, ""},
      {{"lunar", "1800-01-01"}, "", 2, ""},
      {{"lunar", "2024-13-01"}, "", 2, ""},
      {{"predict", "--year", "2024"}, "", 2, ""},
      {{"predict", "--year", "2024", "--formula", "A", "--draw", "01", "--kind", "weird"}, "", 2, ""},
      {{"nonsense"}, "", 2, ""},
  };
  for (const auto& c : cases) {
    const auto result = RunCli(c.arguments, c.input);
    // Command plus first argument, enough to tell the rows apart in a failure.
    const std::string label = c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : "");
    EXPECT_EQ(result.status, c.status) << label << ": " << result.err;
    // A refusing run must write something on stderr; its stdout is not checked.
    if (c.status != 0) {
      EXPECT_FALSE(result.err.empty()) << label;
    } else if (!c.out.empty()) {
      // The expected text covers only the first two answers. The other two input lines, "not json"
      // and a non-string formula, are checked only to produce one line each, four newlines in all.
      if (c.arguments[0] == "eval" && c.arguments[1] == "--batch") {
        // The bad lines answer {"error": ...} and the run goes on.
        EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 4) << result.out;
        EXPECT_NE(result.out.find("{\"error\": "), std::string::npos);
      } else {
        // Every other successful row is compared whole, including trailing blanks and the final
        // newline.
        EXPECT_EQ(result.out, c.out) << label;
      }
    }
  }
}

// The same seed must give the same 50 lines.
TEST(CliFormula, SeededGenerationRepeats) {
  const auto a = RunCli({"generate", "-n", "50", "--seed", "9"});
  const auto b = RunCli({"generate", "-n", "50", "--seed", "9"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 50);
}

TEST(CliFormula, AttributesOfAYear) {
  // --today fixes the date, so the output does not depend on the clock.
  const auto result = RunCli({"attributes", "--year", "2024", "--checked", "--today", "2026-01-20"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(
      result.out.starts_with("{\"lunar_year\": 2023, \"group_caption\": \"2023（兔）年生肖波色表\", "
                             "\"grid_title\": \"2024（兔）年生肖波色表\", \"zodiac_cursor\": 3, "
                             "\"zodiac_lists\": {\"鼠\": "))
      << result.out.substr(0, 300);
  // Only the head of the output and two grid cells are checked, one empty with a null background
  // and one holding 49.
  EXPECT_NE(result.out.find("\"grid\": [[{\"text\": \"\", \"background\": null}"), std::string::npos);
  EXPECT_NE(result.out.find("{\"text\": \"49\", \"background\": 65280}"), std::string::npos);
}

}  // namespace
}  // namespace stellix::test

// Any formula text evaluates and predicts: random bytes, invalid UTF-8, long
// texts and deep brackets end without a crash or a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>

#include "formula/FormulaEvaluator.h"
#include "formula/PlainFormula.h"
#include "formula/PredictFromDraw.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::Table2024;

void PredictEveryKind(const std::string& formula) {
  std::string out;
  for (PredictKind kind :
       {PredictKind::Numbers, PredictKind::Zodiac, PredictKind::Head, PredictKind::Tail, PredictKind::Colour}) {
    PredictFromDraw(formula, "01020304050607", 20, kind, *Table2024(), out);
    ASSERT_LE(out.size(), 49u * 3) << static_cast<int>(kind);
  }
}

TEST(RandomInput, RandomBytesAndOperatorSoup) {
  std::mt19937 random(2024);
  const std::string alphabet = "0123456789ABCDEFGabcxyz+-*/\\%$<>=!?|&.,()[]{}\" \t";
  for (int i = 0; i < 3000; ++i) {
    std::string formula;
    const int length = static_cast<int>(random() % 60);
    const bool bytes = i % 3 == 0;
    for (int k = 0; k < length; ++k)
      formula += bytes ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    FormulaEvaluator evaluator;
    const std::string value = evaluator.Evaluate(formula);
    evaluator.Format(formula);
    // Where the fast path takes the text, it must give the evaluator's value.
    std::string fast;
    if (EvaluatePlainFormula(formula, fast)) {
      EXPECT_EQ(fast, value) << formula;
    }
    PredictEveryKind(formula);
  }
}

// Evaluates on a worker and waits at most a minute: a step that grows faster
// than n log n on these shapes (nested calls once took 99 s for 600 KB) ends
// the test instead of hanging it.
std::string EvaluateWithinAMinute(const std::string& formula) {
  auto value = std::async(std::launch::async, [&formula] { return FormulaEvaluator().Evaluate(formula); });
  if (value.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    ADD_FAILURE() << "no value within a minute for " << formula.substr(0, 20);
    std::_Exit(1);  // the worker cannot be stopped; end the run rather than hang
  }
  return value.get();
}

TEST(RandomInput, LargeFormulasOfEveryShapeEndInBoundedTime) {
  std::string nestedCalls;  // f(f(f(... 600 KB, never closed
  while (nestedCalls.size() < 600000) nestedCalls += "f(";
  std::string closedCalls = nestedCalls + "1";
  closedCalls.append(300000, ')');
  std::string commas = "f(" + std::string(300000, ',') + ")";
  std::string joins;  // "x"$"x"$... joins one growing text
  for (int i = 0; i < 100000; ++i) joins += "\"x\"$";
  joins += "\"x\"";
  std::string rightJoins;  // "abcd"$("abcd"$(... 6 MB: each join puts a text in front of the long one on its right
  std::string rightJoined;
  for (int i = 0; i < 750000; ++i) rightJoins += "\"abcd\"$(";
  rightJoins += "\"abcd\"";
  rightJoins.append(750000, ')');
  for (int i = 0; i <= 750000; ++i) rightJoined += "abcd";
  std::string curly(100000, ' ');  // leading blanks, then curly quotes to straighten
  for (int i = 0; i < 100000; ++i) curly += "\u201C";
  EXPECT_EQ(EvaluateWithinAMinute(nestedCalls), "");
  EXPECT_EQ(EvaluateWithinAMinute(closedCalls), "");
  EXPECT_EQ(EvaluateWithinAMinute(commas), "");
  EXPECT_EQ(EvaluateWithinAMinute(joins), std::string(100001, 'x'));
  EXPECT_EQ(EvaluateWithinAMinute(rightJoins), rightJoined);
  EXPECT_EQ(EvaluateWithinAMinute(curly), "");
}

TEST(RandomInput, LongAndDeeplyNestedFormulas) {
  const std::string deep = std::string(20000, '(') + "1" + std::string(20000, ')');
  const std::string unclosed = std::string(30000, '(') + "1+2";
  std::string stacked;  // ((((1)1)1)...): groups that never reduce to one value
  for (int i = 0; i < 3000; ++i) stacked += '(';
  stacked += "1";
  for (int i = 0; i < 3000; ++i) stacked += ")1";
  std::string sum;
  for (int i = 0; i < 50000; ++i) sum += "1+";
  sum += "1";
  const std::string minus(100000, '-');
  const std::string invalid = std::string(50000, '\xE3') + std::string(50000, '\xFF');
  struct Case {
    const std::string* formula;
    const char* value;
  };
  const Case cases[] = {{&deep, "1"}, {&unclosed, ""}, {&stacked, ""}, {&sum, "50001"}, {&minus, ""}, {&invalid, ""}};
  for (const auto& c : cases) {
    FormulaEvaluator evaluator;
    std::string copy = *c.formula;
    EXPECT_EQ(evaluator.Evaluate(copy), c.value) << c.formula->substr(0, 20);
    PredictEveryKind(*c.formula);
  }
}

}  // namespace
}  // namespace stellix

// Any formula text evaluates and predicts: random bytes, invalid UTF-8, long
// texts and deep brackets end without a crash or a hang.
#include <gtest/gtest.h>

#include <random>

#include "formula/FormulaEvaluator.h"
#include "formula/PredictFromDraw.h"

namespace stellix {
namespace {

const NumberAttributeTable& Table() {
  static const auto table = NumberAttributeTable::ForYear(2024);
  return *table;
}

void PredictEveryKind(const std::string& formula) {
  std::string out;
  for (PredictKind kind : {PredictKind::Numbers, PredictKind::Zodiac, PredictKind::Head, PredictKind::Tail,
                           PredictKind::Colour}) {
    PredictFromDraw(formula, "01020304050607", 20, kind, Table(), out);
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
    std::string copy = formula;
    evaluator.Evaluate(copy);
    std::string layout = formula;
    evaluator.Format(layout);
    PredictEveryKind(formula);
  }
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

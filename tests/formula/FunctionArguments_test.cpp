// The arguments a function call hands to the extension point: every token
// of the call but its commas and brackets, read where they stand, and
// copied once the extension adds one of its own.
#include <gtest/gtest.h>

#include "formula/FormulaEvaluator.h"

namespace stellix {
namespace {

// A function "f" whose value is its arguments joined with "|"; "g" first
// adds an argument "z". Any other name stays empty.
class JoiningEvaluator : public FormulaEvaluator {
 public:
  void CallExtension(std::string& name) override {
    if (name == "g") AddParameter(FormulaToken{FormulaToken::kValue, "z"});
    if (name != "f" && name != "g") return;
    std::string joined;
    for (int n = 1; n <= ParameterCount(); ++n) joined += (n > 1 ? "|" : "") + GetParameter(n);
    SetResult(joined);
  }
};

TEST(FunctionArguments, ReachTheExtensionInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"f(1,\"ab cd\",3)", "1|ab cd|3"},
      {"f(1+2,abcd,\"\")", "3||"},  // a name's value is empty, so is an empty text
      {"f(,)", "|"},
      {"f(f(1,2),\"long text\")", "1|2|long text"},
      {"g(1,\"four\")", "1|four|z"},
      {"f(g(1),2)$\"x\"", "1|z|2x"},
      {"f()", ""},
  };
  for (const auto& [formula, value] : cases) {
    JoiningEvaluator evaluator;
    EXPECT_EQ(evaluator.Evaluate(formula), value) << formula;
    EXPECT_EQ(evaluator.error(), "") << formula;
  }
}

TEST(FunctionArguments, AHundredThousandArgumentsArriveWhole) {
  std::string formula = "g(";
  std::string expected;
  for (int k = 0; k < 100000; ++k) {
    const std::string argument = std::to_string(k * 7919 % 100003);
    formula += (k > 0 ? "," : "") + argument;
    expected += argument + "|";
  }
  formula += ")";
  expected += "z";
  JoiningEvaluator evaluator;
  EXPECT_EQ(evaluator.Evaluate(formula), expected);
}

}  // namespace
}  // namespace stellix

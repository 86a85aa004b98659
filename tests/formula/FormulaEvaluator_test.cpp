/*
 * Tests of the formula evaluator and the number text helpers, driven by tables of input and
 * expected output. Each table row is checked in a loop that names the failing input, and most
 * cases build a fresh FormulaEvaluator so no earlier call affects them. Tokenise is read through
 * Show, which writes each token as its text, '#' and its kind number. Evaluate tables check both
 * the value and error(), whose texts are the kExpressionError and kParameterError constants.
 */
#include "formula/FormulaEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/NumberText.h"

namespace stellix {
namespace {

// Tokens written as in a compact notation: each token's text, "(empty)" for
// an empty value, joined by " | ", with kinds given separately.
std::string Show(const TokenList& list) {
  std::string out;
  for (const auto& t : list) {
    // The separator goes only between tokens, so a single token such as the empty formula's gives
    // "(empty)#1" with no " | ".
    if (!out.empty()) out += " | ";
    out += t.text.empty() ? "(empty)" : t.text;
    out += '#';
    out += std::to_string(t.kind);
  }
  return out;
}

TokenList TokensOf(std::string formula) {
  // A new evaluator for every formula, so each case is tokenised on its own.
  FormulaEvaluator evaluator;
  TokenList list;
  evaluator.Tokenise(formula, list);
  return list;
}

struct TokenCase {
  const char* formula;
  const char* tokens;
};

TEST(Tokenise, SplitsFormulasIntoTokens) {
  const TokenCase cases[] = {
      {"", "(empty)#1"},
      {"1 + 2", "1#1 | +#2 | 2#1"},
      {"１＋２", "1#1 | +#2 | 2#1"},
      {"1。5*2", "1.5#1 | *#2 | 2#1"},
      {"“ab c”+1", "ab c#1 | +#2 | 1#1"},
      {"\"abc", "abc#1"},
      {"12ab+3", "12ab#1 | +#2 | 3#1"},
      {"ab12+3", "ab12#3 | +#2 | 3#1"},
      {".5", ".#2 | 5#1"},
      {"f[1,,2]", "f#4 | 1#1 | ,#2 | (empty)#1 | ,#2 | 2#1 | )#2"},
      {"f(,)", "f#4 | (empty)#1 | ,#2 | (empty)#1 | )#2"},
      {"a>=b", "a#3 | >=#2 | b#3"},
      {"a>==b", "a#3 | ==#2 | b#3"},
      {"a===b", "a#3 | ==#2 | b#3"},
      {"a=<b", "a#3 | =#2 | <#2 | b#3"},
      {"[1]", "(#2 | 1#1 | )#2"},
      {"{1}", "(#2 | 1#1 | )#2"},
      {"1.2.3", "1.2.3#1"},
      {"a||b&&c", "a#3 | ||#2 | b#3 | &&#2 | c#3"},
      {"\t1\t+　2", "1#1 | +#2 | 2#1"},
  };
  // The formula is streamed after a failed check, so the failing row is named.
  for (const auto& c : cases) EXPECT_EQ(Show(TokensOf(c.formula)), c.tokens) << c.formula;
}

TEST(Tokenise, LeavesTheCallersTextAsItIs) {
  FormulaEvaluator evaluator;
  const std::string formula = "　 “ab c”+1";
  TokenList list;
  evaluator.Tokenise(formula, list);
  // Tokenise takes the text as const, and the caller's string must still hold the full-width blank
  // and curly quotes afterwards.
  EXPECT_EQ(formula, "　 “ab c”+1");
  // StraightenFormula returns a separate straightened text: leading blanks go and curly quotes
  // become straight ones.
  EXPECT_EQ(StraightenFormula(formula), "\"ab c\"+1");
}

TEST(Normalise, QuotesAreKeptOrClosed) {
  FormulaEvaluator evaluator;
  const std::pair<std::string, std::string> cases[] = {
      {"\"a b\" + 1", "\"a b\"+1"},  // blanks inside quotes survive
      {"\"abc", "\"abc\""},          // an odd quote gains a closing one
      {"ab\"", "ab"},                // ... unless it is the last byte
      {"a\"\"b", "a\"\"b"},
      {"ｆ（１）", "f(1)"},
  };
  for (const auto& [in, expected] : cases) {
    std::string formula = in;
    EXPECT_EQ(evaluator.Normalise(formula, false), expected) << in;
  }
}

TEST(IsNotPlainNumber, AcceptsOnlyDigitsAndInnerStops) {
  EXPECT_FALSE(FormulaEvaluator::IsNotPlainNumber("12"));
  EXPECT_FALSE(FormulaEvaluator::IsNotPlainNumber("1.2.3"));
  // Inner stops are accepted in any number ("1.2.3" is plain), but an empty text, a leading or
  // trailing stop, a sign or an exponent are not.
  for (const char* text : {"", ".5", "5.", "-5", "1e5"}) EXPECT_TRUE(FormulaEvaluator::IsNotPlainNumber(text)) << text;
}

TEST(Format, LaysFormulasOutForDisplay) {
  FormulaEvaluator evaluator;
  // Binary operators get a blank on each side, a leading or unary minus stays attached ("-2 *
  // -3"), and a function name is parted from its bracket.
  const std::pair<std::string, std::string> cases[] = {
      {"a*(b-1)", "a * (b - 1)"}, {"-2*-3", "-2 * -3"}, {"f(1,2)", "f (1, 2)"}, {"\"x\"$1", "\"x\" $ 1"}, {"", ""},
  };
  for (const auto& [in, expected] : cases) {
    std::string formula = in;
    EXPECT_EQ(evaluator.Format(formula), expected) << in;
  }
}

TEST(DumpTokens, ListsEveryTokenWithPositionAndKind) {
  // Each entry is "[position]kind= text" plus three blanks, with positions counted from 1.
  EXPECT_EQ(FormulaEvaluator::DumpTokens(TokensOf("1+2")), "[1]1= 1   [2]2= +   [3]1= 2   ");
}

struct EvalCase {
  const char* formula;
  const char* value;
  const char* error;
};

TEST(Evaluate, ReducesFormulasToValues) {
  // Kept as a std::string so the c_str() pointers stored in the table stay valid through the loop.
  const std::string bad(kExpressionError);
  // Equality compares value texts: "1==1.0" is 0, while 0.5+0.5 is written "1" and so equals 1. An
  // empty value reads as 0 later on: 5/0 is empty and 5/0+1 is 1, and "0x10" and "inf" read as 0,
  // giving 1. Worked: 1$2 joins to "12", then +3 gives 15.
  const EvalCase cases[] = {
      {"1+2*3", "7", ""},
      {"2-3*4", "-10", ""},
      {"8-2-1", "5", ""},
      {"--5", "5", ""},
      {"5--3", "8", ""},
      {"2*-3", "-6", ""},
      {"-3*2", "-6", ""},
      {"-(2)", "-2", ""},
      {"(1+2)*3", "9", ""},
      {"[1+2]*{3}", "9", ""},
      {"1/3", "0.3333333333333", ""},
      {"2/3", "0.6666666666667", ""},
      {"0.1+0.2", "0.3", ""},
      {"10000000*1000000", "1e+013", ""},
      {"0.00001*1", "1e-005", ""},
      {"1.50", "1.50", ""},
      {"1.50+0", "1.5", ""},
      {"7\\2", "3", ""},
      {"-7\\2", "-3", ""},
      {"7%3", "1", ""},
      {"-7%3", "-1", ""},
      {"7.5%2", "1.5", ""},
      {"5/0", "", ""},
      {"5/0+1", "1", ""},
      {"1<2", "1", ""},
      {"2<2", "0", ""},
      {"2<=2", "1", ""},
      {"3>2", "1", ""},
      {"2>=3", "0", ""},
      {"1==1.0", "0", ""},
      {"0.5+0.5==1", "1", ""},
      {"1!=1.0", "1", ""},
      {"\"abc\"?=\"ab\"", "1", ""},
      {"\"ab\"?=\"abc\"", "0", ""},
      {"2&&1", "0", ""},
      {"1||0&&0", "0", ""},
      {"!0", "1", ""},
      {"!5", "0", ""},
      {"!1+1", "1", ""},
      {"1-!0", "0", ""},
      {"\"ab\"$\"cd\"", "abcd", ""},
      {"1$2+3", "15", ""},
      {"1<2==1", "1", ""},
      {"abc", "", ""},
      {"f(1,2)", "", ""},
      {"1=1", "", ""},
      {"1+", "", bad.c_str()},
      {"(1)(2)", "", bad.c_str()},
      {"", "", ""},
      {"()", "", bad.c_str()},
      {"(1+2", "", bad.c_str()},
      {"((1+2", "", bad.c_str()},
      {"f(1", "", bad.c_str()},
      {"1+(", "", bad.c_str()},
      {"((1)", "", bad.c_str()},
      {"1)", "", bad.c_str()},
      {"0x10+1", "1", ""},
      {"inf+1", "1", ""},
  };
  for (const auto& c : cases) {
    // A new evaluator per case, so error() shows only this case's error.
    FormulaEvaluator evaluator;
    std::string formula = c.formula;
    EXPECT_EQ(evaluator.Evaluate(formula), c.value) << c.formula;
    EXPECT_EQ(evaluator.error(), c.error) << c.formula;
  }
}

TEST(Evaluate, ParameterOutOfRangeSetsTheErrorText) {
  FormulaEvaluator evaluator;
  // With no parameters added, asking for the first gives an empty text and sets kParameterError.
  EXPECT_EQ(evaluator.GetParameter(1), "");
  EXPECT_EQ(evaluator.error(), kParameterError);
  std::string text = "x";
  EXPECT_EQ(evaluator.ErrorText(text, true), "x");
}

TEST(NumberText, ReadsLikeAtofButDecimalOnly) {
  const std::pair<const char*, double> cases[] = {
      {"07315", 7315},   {"1e+013", 1e13}, {"1.2.3", 1.2}, {"12ab", 12}, {"", 0},
      {"  -4.5x", -4.5}, {"+3", 3},        {".5", 0.5},    {"5.", 5},    {"1e", 1},
      {"0x10", 0},       {"inf", 0},       {"nan", 0},     {"-", 0},     {"1e999", HUGE_VAL},
  };
  // A leading decimal prefix is read as atof reads it; hex, inf and nan read as 0, and an
  // overflowing exponent gives HUGE_VAL.
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumber(text), value) << text;
}

TEST(NumberText, WritesThirteenDigitsWithThreeDigitExponents) {
  const std::pair<double, const char*> cases[] = {
      {1.0 / 3, "0.3333333333333"},
      {1e13, "1e+013"},
      {1e-5, "1e-005"},
      {-3, "-3"},
      {2.5, "2.5"},
      {1e100, "1e+100"},
      {123456789012345.0, "1.234567890123e+014"},
      {0, "0"},
  };
  // Values are written with 13 significant digits and three-digit exponents: 123456789012345
  // rounds to 1.234567890123e+014.
  for (const auto& [value, text] : cases) EXPECT_EQ(WriteNumber(value), text) << text;
  // ReadWholeNumber truncates toward zero (20.9 gives 20, -3.7 gives -3) and caps large values at
  // 2147483647.
  EXPECT_EQ(ReadWholeNumber("20.9"), 20);
  EXPECT_EQ(ReadWholeNumber("-3.7"), -3);
  EXPECT_EQ(ReadWholeNumber("1e20"), 2147483647);
}

}  // namespace
}  // namespace stellix

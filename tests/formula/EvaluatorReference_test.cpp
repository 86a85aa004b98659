// The evaluator reduces groups with a head/tail list and streaming passes.
// This test holds it against a literal, position-by-position rewriting of
// the token list (slow, but a direct reading of the reduction rules) on
// random formulas of every operator, bracket, name and quote.
#include <gtest/gtest.h>

#include <random>

#include "formula/FormulaEvaluator.h"

namespace stellix {
namespace {

// Levels 5 to 9 are the binary precedence levels, lowest number first, and the table is indexed by
// level minus 5; "-" is absent because a minus sign has already been folded into its value with a
// "+" put before it.
bool IsLevel(const FormulaToken& t, int level) {
  static const std::vector<std::vector<std::string>> levels = {
      {"*", "/", "\\", "%"}, {"+"}, {"$"}, {"==", "!=", "<", ">", "<=", ">=", "?="}, {"&&", "||"}};
  if (t.kind != FormulaToken::kOperator) return false;
  for (const auto& op : levels[static_cast<std::size_t>(level - 5)])
    if (t.text == op) return true;
  return false;
}

struct Outcome {
  std::string value;
  std::string error;
};

// Positions are 1-based through at, insert and erase. Each round reduces one group: the last
// opener, a function or "(", before the first ")", or the whole list when there is no ")".
Outcome ReferenceEvaluate(std::string formula) {
  FormulaEvaluator e;
  TokenList list;
  e.Tokenise(formula, list);
  auto at = [&](std::size_t p) -> FormulaToken& { return list[p - 1]; };
  auto insert = [&](std::size_t p, const FormulaToken& t) { list.insert(list.begin() + static_cast<long>(p - 1), t); };
  auto erase = [&](std::size_t p) { list.erase(list.begin() + static_cast<long>(p - 1)); };
  auto apply = [&](const std::string& name, const std::vector<FormulaToken>& operands) {
    e.ClearOperation();
    for (const auto& t : operands) e.AddParameter(t);
    std::string op = name;
    e.ApplyOperator(op);
    return e.result();
  };
  const FormulaToken plus{FormulaToken::kOperator, "+"};
  const std::string bad(kExpressionError);

  std::size_t previous = 0;
  for (;;) {
    const std::size_t n = list.size();
    // A round that leaves the list length unchanged made no progress, and that counts as an
    // expression error, as does an empty list.
    if (n == previous || n == 0) return {"", bad};
    previous = n;
    std::size_t start = 1, end = n;
    for (std::size_t j = 1; j <= n; ++j) {
      if (at(j).kind == FormulaToken::kFunction || at(j).IsOperator("(")) start = j;
      if (at(j).IsOperator(")")) {
        end = j;
        break;
      }
    }
    const bool opener = at(start).kind == FormulaToken::kFunction || at(start).IsOperator("(");
    // An opener whose end is not ")" means no ")" came after it at all.
    if (opener && !at(end).IsOperator(")")) return {"", bad};  // a bracket never closed
    for (std::size_t j = start; j <= end; ++j)
      if (at(j).kind == FormulaToken::kName) at(j) = apply(at(j).text, {});
    if (end == 1) return {at(1).text, ""};
    // Three tokens with "=" in the middle are an assignment, applied as a two-operand operator.
    if (end == 3 && at(2).IsOperator("=")) return {apply("=", {at(1), at(3)}).text, ""};
    for (std::size_t k = start; k < end; ++k) {
      // A "-" before a value becomes a negated value, and a "+" goes in when a value comes before
      // it: the tokens 3, -, 2 become 3, +, -2.
      if (at(k).IsOperator("-") && at(k + 1).kind == FormulaToken::kValue) {
        const FormulaToken r = apply("!-", {at(k + 1)});
        insert(k, r);
        erase(k + 1);
        erase(k + 1);
        --end;
        if (k > 1 && at(k - 1).kind == FormulaToken::kValue) {
          insert(k, plus);
          ++end;
          ++k;
        }
      }
    }
    for (std::size_t k = start; k < end;) {
      if (at(k).IsOperator("!")) {
        const FormulaToken r = apply("!", {at(k + 1)});
        insert(k, r);
        erase(k + 1);
        erase(k + 1);
        --end;
      } else {
        ++k;
      }
    }
    for (int level = 5; level <= 9; ++level) {
      // After a reduction k stays where it is, because that position now holds the operator that
      // followed, so each level reduces left to right: 8/2/2 becomes 4/2 and then 2.
      for (std::size_t k = start + 1; k < end;) {
        if (IsLevel(at(k), level)) {
          const FormulaToken r = apply(at(k).text, {at(k - 1), at(k + 1)});
          insert(k - 1, r);
          erase(k);
          erase(k);
          erase(k);
          end -= 2;
        } else {
          ++k;
        }
      }
    }
    if (at(start).IsOperator("(")) {
      // The ")" is erased before the "(" because erasing at start first would move the ")" down
      // one place.
      erase(end);
      if (start <= list.size()) erase(start);
    } else if (at(start).kind == FormulaToken::kFunction) {
      e.ClearOperation();
      // Everything between the function name and its ")" that is not an operator, so not commas or
      // brackets, becomes a parameter, and then the function token is replaced by the result.
      while (start + 1 <= end) {
        if (at(start + 1).kind != FormulaToken::kOperator) e.AddParameter(at(start + 1));
        erase(start + 1);
        --end;
      }
      std::string name = at(start).text;
      e.ApplyOperator(name);
      insert(start, e.result());
      erase(start + 1);
    }
    // Any error the evaluator records ends the evaluation, with that message and an empty value.
    if (!e.error().empty()) return {"", e.error()};
  }
}

TEST(EvaluatorReference, AgreesWithTheLiteralRewriting) {
  std::mt19937 random(31);
  const std::vector<std::string> pieces = {
      "1", "2",  "0",  "7",  "12", "0.5", "ab", "x",  "f(", "g[",    "(",  ")",  "[",
      "]", "{",  "}",  "-",  "+",  "*",   "/",  "\\", "%",  "$",     "==", "!=", "<",
      ">", "<=", ">=", "?=", "&&", "||",  "!",  ",",  "=",  "\"q\"", ".",  "\"", "1e5"};
  // The seeded generator makes the 40000 formulas the same on every run, so a failure printed with
  // its formula can be reproduced.
  for (int i = 0; i < 40000; ++i) {
    std::string formula;
    const int length = 1 + static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) formula += pieces[random() % pieces.size()];
    const Outcome expected = ReferenceEvaluate(formula);
    FormulaEvaluator evaluator;
    std::string copy = formula;
    const std::string value = evaluator.Evaluate(copy);
    ASSERT_EQ(value, expected.value) << formula;
    ASSERT_EQ(evaluator.error(), expected.error) << formula;
  }
}

}  // namespace
}  // namespace stellix

#include "formula/PlainFormula.h"

#include <cmath>
#include <cstdint>

#include "formula/NumberText.h"

namespace stellix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPlainOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// The value of a run of digits, as reading its text gives it.
double ReadRun(std::string_view run) {
  if (run.size() <= 19) {
    std::uint64_t n = 0;
    for (char c : run) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return static_cast<double>(n);  // correctly rounded, as reading the text is
  }
  return ReadNumber(run);
}

struct Operand {
  double value = 0.0;
  bool empty = false;  // the empty text left by a guarded division
};

}  // namespace

bool IsPlainFormula(std::string_view text) {
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
  bool previousOperator = false;
  for (char c : text) {
    if (IsDigit(c)) {
      previousOperator = false;
    } else if (IsPlainOperator(c)) {
      if (previousOperator) return false;
      previousOperator = true;
    } else {
      return false;
    }
  }
  return true;
}

bool EvaluatePlainFormula(std::string_view text, std::string& value) {
  value.clear();
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
  std::size_t i = 0;
  auto nextRun = [&]() {
    const std::size_t from = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(from, i - from);
  };
  const std::string_view first = nextRun();
  if (i == text.size()) {
    value.assign(first);  // a lone value keeps its text
    return true;
  }

  // Products first (left to right), then the sum of the products (left to
  // right). A binary minus negates its right operand through its text and
  // adds it, as the full evaluator rewrites it.
  Operand sum{};
  bool haveSum = false;
  Operand last{};  // the most recent result applied
  Operand product{ReadRun(first), false};
  bool productComputed = false;
  auto addProduct = [&]() {
    if (!haveSum) {
      sum = product;
      haveSum = true;
      return;
    }
    const double x = sum.empty ? 0.0 : sum.value;
    const double y = product.empty ? 0.0 : product.value;
    sum = Operand{RoundTripNumber(x + y), false};
    last = sum;
  };
  while (i < text.size()) {
    const char op = text[i++];
    if (!IsPlainOperator(op)) return false;
    const std::string_view run = nextRun();
    if (run.empty()) return false;  // two operators side by side
    double operand = ReadRun(run);
    if (op == '-') operand = RoundTripNumber(-operand);
    if (op == '+' || op == '-') {
      addProduct();
      product = Operand{operand, false};
      productComputed = false;
      continue;
    }
    const double x = product.empty ? 0.0 : product.value;
    if (op == '*') {
      product = Operand{RoundTripNumber(x * operand), false};
    } else if (std::fabs(operand) <= 1e-7) {
      product = Operand{0.0, true};
    } else {
      product = Operand{RoundTripNumber(x / operand), false};
    }
    productComputed = true;
    last = product;
  }
  // The final value is the last result applied: the last sum when there was
  // a sum, else the last product.
  if (haveSum) {
    addProduct();
  } else if (!productComputed) {
    return false;  // unreachable for a text with an operator
  }
  if (last.empty) return true;  // the empty value of a guarded division
  if (!std::isfinite(last.value)) return false;
  AppendNumber(value, last.value);
  return true;
}

}  // namespace stellix

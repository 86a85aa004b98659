#include "formula/PlainFormula.h"

#include <cmath>
#include <cstdint>

#include "text/AsciiDigit.h"
#include "text/Decimal13.h"
#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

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

// A computed result as the evaluator keeps it: the value its text reads
// back as, and what it takes to write that text again.
struct Operand {
  double value = 0.0;
  bool empty = false;  // the empty text left by a guarded division
  enum class Text : std::uint8_t { Original, Integer, Decimal, General } text = Text::Original;
  Decimal13 decimal;  // for Text::Decimal
  double raw = 0.0;   // for Text::General: the unrounded result
};

// Rounds a computed result through its 13-digit text.
Operand Computed(double raw) {
  Operand result;
  if (std::fabs(raw) < 1e13 && raw == std::trunc(raw)) {
    result.value = raw;  // written exactly
    result.text = Operand::Text::Integer;
  } else if (RoundTo13Digits(raw, result.decimal)) {
    result.value = Decimal13ToDouble(result.decimal);
    result.text = Operand::Text::Decimal;
  } else {
    result.value = RoundTripNumber(raw);
    result.raw = raw;
    result.text = Operand::Text::General;
  }
  return result;
}

void AppendText(std::string& out, const Operand& result) {
  switch (result.text) {
    case Operand::Text::Integer: {
      char digits[24];
      int at = 24;
      std::uint64_t n = static_cast<std::uint64_t>(std::fabs(result.value));
      do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      if (std::signbit(result.value)) out.push_back('-');  // "-0" too, as %g writes it
      out.append(digits + at, static_cast<std::size_t>(24 - at));
      return;
    }
    case Operand::Text::Decimal: {
      char buffer[kNumberBufferSize];
      out.append(buffer, FormatDecimal13(buffer, result.decimal));
      return;
    }
    case Operand::Text::General:
      AppendNumber(out, result.raw);
      return;
    case Operand::Text::Original:
      break;
  }
  AppendNumber(out, result.value);
}

}  // namespace

bool IsPlainFormula(std::string_view text) {
  if (text.empty() || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) return false;
  bool previousOperator = false;
  for (char c : text) {
    if (IsAsciiDigit(c)) {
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
  if (text.empty() || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) return false;
  std::size_t i = 0;
  auto nextRun = [&]() {
    const std::size_t from = i;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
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
  Operand product;
  product.value = ReadRun(first);
  bool productComputed = false;
  auto addProduct = [&]() {
    if (!haveSum) {
      sum = product;
      haveSum = true;
      return;
    }
    const double x = sum.empty ? 0.0 : sum.value;
    const double y = product.empty ? 0.0 : product.value;
    sum = Computed(x + y);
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
      product = Operand{};
      product.value = operand;
      productComputed = false;
      continue;
    }
    const double x = product.empty ? 0.0 : product.value;
    if (op == '*') {
      product = Computed(x * operand);
    } else if (IsZeroWithinMargin(operand)) {
      product = Operand{};
      product.empty = true;
    } else {
      product = Computed(x / operand);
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
  AppendText(value, last);
  return true;
}

}  // namespace stellix

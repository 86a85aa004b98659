#include "formula/PlainFormula.h"

#include <cmath>

#include "text/AsciiDigit.h"
#include "text/NumberMargin.h"

namespace stellix {

double ReadDigitRun(std::string_view run) {
  if (run.size() <= 19) {
    std::uint64_t n = 0;
    for (char c : run) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return static_cast<double>(n);  // correctly rounded, as reading the text is
  }
  return ReadNumber(run);
}

// Rounds a computed result through its 13-digit text.
PlainEvaluation::Operand PlainEvaluation::Computed(double raw) {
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

std::size_t PlainEvaluation::WriteText(char* buffer, const Operand& result) {
  switch (result.text) {
    case Operand::Text::Integer: {
      char digits[24];
      int at = 24;
      std::uint64_t n = static_cast<std::uint64_t>(std::fabs(result.value));
      do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      std::size_t length = 0;
      if (std::signbit(result.value)) buffer[length++] = '-';  // "-0" too, as %g writes it
      for (int i = at; i < 24; ++i) buffer[length++] = digits[i];
      return length;
    }
    case Operand::Text::Decimal:
      return FormatDecimal13(buffer, result.decimal);
    case Operand::Text::General:
      return FormatNumber(buffer, result.raw);
    case Operand::Text::Original:
      break;
  }
  return FormatNumber(buffer, result.value);
}

// Products first (left to right), then the sum of the products (left to
// right). A binary minus negates its right operand through its text and
// adds it, as the full evaluator rewrites it.
void PlainEvaluation::Begin(double first) {
  sum_ = Operand{};
  haveSum_ = false;
  last_ = Operand{};
  product_ = Operand{};
  product_.value = first;
  productComputed_ = false;
}

void PlainEvaluation::AddProduct() {
  if (!haveSum_) {
    sum_ = product_;
    haveSum_ = true;
    return;
  }
  const double x = sum_.empty ? 0.0 : sum_.value;
  const double y = product_.empty ? 0.0 : product_.value;
  sum_ = Computed(x + y);
  last_ = sum_;
}

void PlainEvaluation::Apply(char op, double operand) {
  if (op == '-') operand = RoundTripNumber(-operand);
  if (op == '+' || op == '-') {
    AddProduct();
    product_ = Operand{};
    product_.value = operand;
    productComputed_ = false;
    return;
  }
  const double x = product_.empty ? 0.0 : product_.value;
  if (op == '*') {
    product_ = Computed(x * operand);
  } else if (IsZeroWithinMargin(operand)) {
    product_ = Operand{};
    product_.empty = true;
  } else {
    product_ = Computed(x / operand);
  }
  productComputed_ = true;
  last_ = product_;
}

bool PlainEvaluation::Finish(char* buffer, std::size_t& length) {
  length = 0;
  // The final value is the last result applied: the last sum when there was
  // a sum, else the last product.
  if (haveSum_) {
    AddProduct();
  } else if (!productComputed_) {
    return false;  // no operator was applied
  }
  if (last_.empty) return true;  // the empty value of a guarded division
  if (!std::isfinite(last_.value)) return false;
  length = WriteText(buffer, last_);
  return true;
}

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
  PlainEvaluation evaluation;
  evaluation.Begin(ReadDigitRun(first));
  while (i < text.size()) {
    const char op = text[i++];
    if (!IsPlainOperator(op)) return false;
    const std::string_view run = nextRun();
    if (run.empty()) return false;  // two operators side by side
    evaluation.Apply(op, ReadDigitRun(run));
  }
  char buffer[kNumberBufferSize];
  std::size_t length = 0;
  if (!evaluation.Finish(buffer, length)) return false;
  value.assign(buffer, length);
  return true;
}

}  // namespace stellix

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

PlainEvaluation::Operand PlainEvaluation::Computed(double raw) {
  if (IsSmallWholeNumber(raw)) {
    lastValue_ = raw;  // written exactly
    last_.form = EvaluatedValue::Form::Integer;
    last_.value = raw;
  } else if (RoundTo13Digits(raw, last_.decimal)) {
    lastValue_ = Decimal13ToDouble(last_.decimal);
    last_.form = EvaluatedValue::Form::Decimal;
  } else {
    lastValue_ = RoundTripNumber(raw);
    last_.form = EvaluatedValue::Form::General;
    last_.value = raw;
  }
  return Operand{lastValue_, false};
}

std::size_t EvaluatedValue::Write(char* buffer) const {
  switch (form) {
    case Form::Integer: {
      char digits[24];
      int at = 24;
      std::uint64_t n = static_cast<std::uint64_t>(std::fabs(value));
      do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      std::size_t length = 0;
      if (std::signbit(value)) buffer[length++] = '-';  // "-0" too, as %g writes it
      for (int i = at; i < 24; ++i) buffer[length++] = digits[i];
      return length;
    }
    case Form::Decimal:
      return FormatDecimal13(buffer, decimal);
    case Form::General:
      return FormatNumber(buffer, value);
    case Form::Empty:
      break;
  }
  return 0;
}

// Products first (left to right), then the sum of the products (left to
// right). A binary minus negates its right operand through its text and
// adds it, as the full evaluator rewrites it.
void PlainEvaluation::Begin(double first) {
  haveSum_ = false;
  product_ = Operand{first, false};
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
}

void PlainEvaluation::Apply(char op, double operand) {
  if (op == '-') operand = RoundTripNumber(-operand);
  if (op == '+' || op == '-') {
    AddProduct();
    product_ = Operand{operand, false};
    productComputed_ = false;
    return;
  }
  const double x = product_.empty ? 0.0 : product_.value;
  if (op == '*') {
    product_ = Computed(x * operand);
  } else if (IsZeroWithinMargin(operand)) {
    product_ = Operand{0.0, true};
    last_.form = EvaluatedValue::Form::Empty;
  } else {
    product_ = Computed(x / operand);
  }
  productComputed_ = true;
}

bool PlainEvaluation::Finish(EvaluatedValue& value) {
  // The final value is the last result applied: the last sum when there was
  // a sum, else the last product.
  if (haveSum_) {
    AddProduct();
  } else if (!productComputed_) {
    return false;  // no operator was applied
  }
  if (last_.form != EvaluatedValue::Form::Empty && !std::isfinite(lastValue_)) return false;
  value = last_;
  return true;
}

bool PlainEvaluation::Finish(char* buffer, std::size_t& length) {
  length = 0;
  EvaluatedValue value;
  if (!Finish(value)) return false;
  length = value.Write(buffer);  // nothing for the empty value of a guarded division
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

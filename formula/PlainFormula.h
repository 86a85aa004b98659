#pragma once
// Fast evaluation of plain formulas: runs of digits joined by + - * /, the
// shape every generated formula takes once its letters are replaced. It
// gives exactly the value text the full FormulaEvaluator gives for them
// (same operator order, every intermediate result rounded through its
// 13-digit text), without building token lists.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Decimal13.h"
#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

// The operators of a plain formula: + - * /.
constexpr bool IsPlainOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// True when the text is digit runs separated by single operators of + - * /,
// beginning and ending with a digit.
bool IsPlainFormula(std::string_view text);

// Evaluates a plain formula into value (cleared first). Returns false, with
// value unspecified, when the text is not plain or a result is not finite;
// the caller then uses the full evaluator.
bool EvaluatePlainFormula(std::string_view text, std::string& value);

// The value of a run of digits, as reading its text gives it.
double ReadDigitRun(std::string_view run);

// The final value of an evaluation before it is written: the empty text of
// a guarded division, an integer written exactly, a 13-digit decimal, or a
// result outside the decimal's range (written by the general formatter).
struct EvaluatedValue {
  enum class Form : std::uint8_t { Empty, Integer, Decimal, General };
  Form form = Form::Empty;
  double value = 0.0;  // Integer: the integer; General: the unrounded result
  Decimal13 decimal;   // Decimal

  // Writes the value text (at most kNumberBufferSize bytes); returns its length.
  std::size_t Write(char* buffer) const;
};

// The operator order of a plain formula applied to its operands one at a
// time, from their values: the rule EvaluatePlainFormula follows, shared
// with callers that know the values of the runs without their texts (a
// compiled formula). Begin with the first run's value, Apply each operator
// with the value of the run after it, then Finish. A formula of one run is
// not handled here: its value is its own text.
class PlainEvaluation {
 public:
  void Begin(double first);
  void Apply(char op, double operand);
  // Writes the value text (at most kNumberBufferSize bytes) and its length;
  // false when a result is not finite. The empty value of a guarded
  // division writes nothing.
  bool Finish(char* buffer, std::size_t& length);
  // The same, giving the value before it is written.
  bool Finish(EvaluatedValue& value);

 private:
  // A result as the evaluator keeps it: the value its text reads back as
  // (its 13-digit rounding), or the empty text a guarded division leaves.
  // Only the most recent computed result (the final value once the last
  // operator is applied) keeps what it takes to write its text again.
  struct Operand {
    double value = 0.0;
    bool empty = false;
  };
  // Rounds a computed result through its 13-digit text; it becomes the most
  // recent result.
  Operand Computed(double raw);
  void AddProduct();

  Operand sum_;
  bool haveSum_ = false;
  Operand product_;
  bool productComputed_ = false;
  // The most recent result applied: its form, and the value it reads back as.
  EvaluatedValue last_;
  double lastValue_ = 0.0;
  double lastDigits_ = 0.0;  // the decimal's digits of a Decimal result, set into last_ by Finish
};

// The operations are defined here so that a compiled formula's evaluation,
// which runs them for every period of every candidate, has them inline.

inline PlainEvaluation::Operand PlainEvaluation::Computed(double raw) {
  double digits = 0;
  int exponent = 0;
  if (IsSmallWholeNumber(raw)) {
    lastValue_ = raw;  // written exactly
    last_.form = EvaluatedValue::Form::Integer;
    last_.value = raw;
  } else if (RoundTo13DigitsQuickly(raw < 0 ? -raw : raw, digits, exponent)) {
    // The common case stays in doubles: the decimal is only made for the
    // final value (Finish), which needs its text.
    const double magnitude = Decimal13Value(digits, exponent);
    lastValue_ = std::copysign(magnitude, raw);  // raw is not zero here
    last_.form = EvaluatedValue::Form::Decimal;
    lastDigits_ = digits;
    last_.decimal.exponent = exponent;
    last_.decimal.negative = raw < 0;
  } else if (RoundTo13Digits(raw, last_.decimal)) {
    lastDigits_ = static_cast<double>(last_.decimal.digits);
    lastValue_ = Decimal13ToDouble(last_.decimal);
    last_.form = EvaluatedValue::Form::Decimal;
  } else {
    lastValue_ = RoundTripNumber(raw);
    last_.form = EvaluatedValue::Form::General;
    last_.value = raw;
  }
  return Operand{lastValue_, false};
}

// Products first (left to right), then the sum of the products (left to
// right). A binary minus negates its right operand through its text and
// adds it, as the full evaluator rewrites it.
inline void PlainEvaluation::Begin(double first) {
  haveSum_ = false;
  product_ = Operand{first, false};
  productComputed_ = false;
}

inline void PlainEvaluation::AddProduct() {
  if (!haveSum_) {
    sum_ = product_;
    haveSum_ = true;
    return;
  }
  const double x = sum_.empty ? 0.0 : sum_.value;
  const double y = product_.empty ? 0.0 : product_.value;
  sum_ = Computed(x + y);
}

inline void PlainEvaluation::Apply(char op, double operand) {
  if (op == '-') operand = IsSmallWholeNumber(operand) ? -operand : RoundTripNumber(-operand);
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

inline bool PlainEvaluation::Finish(EvaluatedValue& value) {
  // The final value is the last result applied: the last sum when there was
  // a sum, else the last product.
  if (haveSum_) {
    AddProduct();
  } else if (!productComputed_) {
    return false;  // no operator was applied
  }
  if (last_.form != EvaluatedValue::Form::Empty && !std::isfinite(lastValue_)) return false;
  value = last_;
  if (value.form == EvaluatedValue::Form::Decimal) value.decimal.digits = static_cast<std::uint64_t>(lastDigits_);
  return true;
}

}  // namespace stellix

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
    double value;
    bool empty;
  };
  // Rounds a computed result through its 13-digit text; it becomes the most
  // recent result.
  Operand Computed(double raw);
  void AddProduct();

  // The state has no initializers: Begin sets what is read before it is
  // written, and an evaluation made for every period of every candidate is
  // then not cleared first.
  Operand sum_;
  bool haveSum_;
  Operand product_;
  bool productComputed_;
  // The most recent result applied: its form, the value it reads back as,
  // and what writes its text (the integer or the unrounded result in
  // lastRaw_; a decimal's digits, exponent and sign).
  EvaluatedValue::Form lastForm_;
  double lastValue_;
  double lastRaw_;
  double lastDigits_;
  int lastExponent_;
  bool lastNegative_;
};

// The operations are defined here so that a compiled formula's evaluation,
// which runs them for every period of every candidate, has them inline.

inline PlainEvaluation::Operand PlainEvaluation::Computed(double raw) {
  double digits = 0;
  int exponent = 0;
  if (IsSmallWholeNumber(raw)) {
    lastValue_ = raw;  // written exactly
    lastForm_ = EvaluatedValue::Form::Integer;
    lastRaw_ = raw;
  } else if (RoundTo13DigitsQuickly(raw < 0 ? -raw : raw, digits, exponent)) {
    // The common case stays in doubles: the decimal is only made for the
    // final value (Finish), which needs its text.
    const double magnitude = Decimal13Value(digits, exponent);
    lastValue_ = std::copysign(magnitude, raw);  // raw is not zero here
    lastForm_ = EvaluatedValue::Form::Decimal;
    lastDigits_ = digits;
    lastExponent_ = exponent;
    lastNegative_ = raw < 0;
  } else if (Decimal13 decimal; RoundTo13DigitsExactly(raw, decimal, lastValue_)) {
    lastDigits_ = static_cast<double>(decimal.digits);
    lastForm_ = EvaluatedValue::Form::Decimal;
    lastExponent_ = decimal.exponent;
    lastNegative_ = decimal.negative;
  } else {
    lastValue_ = RoundTripNumber(raw);
    lastForm_ = EvaluatedValue::Form::General;
    lastRaw_ = raw;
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
    lastForm_ = EvaluatedValue::Form::Empty;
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
  if (lastForm_ != EvaluatedValue::Form::Empty && !std::isfinite(lastValue_)) return false;
  value.form = lastForm_;
  if (lastForm_ == EvaluatedValue::Form::Decimal) {
    value.decimal.digits = static_cast<std::uint64_t>(lastDigits_);
    value.decimal.exponent = lastExponent_;
    value.decimal.negative = lastNegative_;
  } else if (lastForm_ != EvaluatedValue::Form::Empty) {
    value.value = lastRaw_;
  }
  return true;
}

}  // namespace stellix

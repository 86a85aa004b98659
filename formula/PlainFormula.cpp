/*
 * Evaluates formulas made only of digit runs joined by plain operators, such as "12+3".
 * IsPlainFormula checks that shape alone. EvaluatePlainFormula splits the text into runs and reads
 * each with ReadDigitRun. It feeds a PlainEvaluation one Begin, then one Apply per operator and
 * run, and its Finish writes the result as text through EvaluatedValue::Write.
 */
#include "formula/PlainFormula.h"

#include <cmath>

#include "text/AsciiDigit.h"
#include "text/NumberMargin.h"

namespace stellix {

// The run must hold only ASCII digits. Nineteen digits always fit in 64 bits, since 10^19 - 1 is
// below 2^64, so the run is summed exactly; a longer run goes to ReadNumber.
double ReadDigitRun(std::string_view run) {
  if (run.size() <= 19) {
    std::uint64_t n = 0;
    for (char c : run) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return static_cast<double>(n);  // correctly rounded, as reading the text is
  }
  return ReadNumber(run);
}

// Returns the bytes written, and 0 for Form::Empty. For an Integer the magnitude's digits are
// built from the back of a 24-byte array and copied after any sign: -42.0 gives "-42".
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

bool PlainEvaluation::Finish(char* buffer, std::size_t& length) {
  // Zeroed first, so a failed Finish leaves the length at 0.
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
  // Each step reads one operator byte and the digit run after it, so "1+2*3" applies '+' with 2,
  // then '*' with 3.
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

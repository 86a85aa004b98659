#include "formula/CompiledFormula.h"

#include "formula/PlainFormula.h"
#include "formula/PredictFromDraw.h"
#include "text/AsciiDigit.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

// Reading a run of more digits than this as an integer could overflow 64 bits.
constexpr int kMostRunDigits = 19;

}  // namespace

bool ReadDrawNumbers(const DrawRecord& draw, DrawNumbers& out) {
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string& cell = draw.cells[i];
    if (i < 6 ? cell.size() != 2 : cell.size() < 2) return false;
    if (!IsAsciiDigit(cell[0]) || !IsAsciiDigit(cell[1])) return false;
    out.tens[i] = static_cast<std::uint8_t>(cell[0] - '0');
    out.ones[i] = static_cast<std::uint8_t>(cell[1] - '0');
  }
  return true;
}

bool CompiledFormula::Compile(std::string_view formula) {
  runCount_ = 0;
  if (formula.empty() || formula.size() > kMaxLength) return false;
  std::size_t tokens = 0;
  std::size_t runs = 0;
  int runDigits = 0;
  char pendingOp = 0;
  for (char c : formula) {
    if (IsPlainOperator(c)) {
      if (runDigits == 0) return false;  // an operator first, or two side by side
      runEnd_[runs] = static_cast<std::uint8_t>(tokens);
      runOp_[runs] = pendingOp;
      ++runs;
      pendingOp = c;
      runDigits = 0;
      continue;
    }
    const int letter = FormulaLetterIndex(c);
    if (letter >= 0) {
      tokens_[tokens++] = static_cast<std::uint8_t>(letter);
      runDigits += 2;
    } else if (IsAsciiDigit(c)) {
      tokens_[tokens++] = static_cast<std::uint8_t>(c);
      runDigits += 1;
    } else {
      return false;
    }
    if (runDigits > kMostRunDigits) return false;
  }
  if (runDigits == 0 || runs == 0) return false;  // an operator last, or a lone value (kept as its own text)
  runEnd_[runs] = static_cast<std::uint8_t>(tokens);
  runOp_[runs] = pendingOp;
  runCount_ = runs + 1;
  return true;
}

double CompiledFormula::RunValue(std::size_t run, const DrawNumbers& draw) const {
  std::size_t t = run == 0 ? 0 : runEnd_[run - 1];
  const std::size_t end = runEnd_[run];
  std::uint64_t n = 0;
  for (; t < end; ++t) {
    const std::uint8_t token = tokens_[t];
    if (token < kLetters) {
      n = n * 100 + draw.tens[token] * 10u + draw.ones[token];
    } else {
      n = n * 10 + static_cast<std::uint64_t>(token - '0');
    }
  }
  return static_cast<double>(n);  // as ReadDigitRun reads the run's text
}

bool CompiledFormula::Predict(const DrawNumbers& draw, int count, PredictKind kind, const NumberAttributeTable& table,
                              PredictionItems& items) const {
  if (runCount_ == 0) return false;
  PlainEvaluation evaluation;
  evaluation.Begin(RunValue(0, draw));
  for (std::size_t r = 1; r < runCount_; ++r) evaluation.Apply(runOp_[r], RunValue(r, draw));
  char value[kNumberBufferSize];
  std::size_t length = 0;
  if (!evaluation.Finish(value, length)) return false;

  // The mixing text: the value, "0", the formula with the draw's numbers in
  // place (its digits only count), then the element digits.
  KeyChars keys;
  keys.AddDigits(std::string_view(value, length));
  keys.AddDigits("0");
  const std::size_t end = runEnd_[runCount_ - 1];
  for (std::size_t t = 0; t < end && !keys.HasAllDigits(); ++t) {
    const std::uint8_t token = tokens_[t];
    if (token < kLetters) {
      keys.AddDigit(static_cast<unsigned char>('0' + draw.tens[token]));
      keys.AddDigit(static_cast<unsigned char>('0' + draw.ones[token]));
    } else {
      keys.AddDigit(token);
    }
  }
  keys.AddDigits(table.elementDigitOrder);
  ChoosePredictionItems(keys, kind, count, table, items);
  return true;
}

}  // namespace stellix

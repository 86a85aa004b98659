#include "formula/CompiledFormula.h"

#include <cstring>

#include "formula/PlainFormula.h"
#include "formula/PredictFromDraw.h"
#include "text/AsciiDigit.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

// Reading a run of more digits than this as an integer could overflow 64 bits.
constexpr int kMostRunDigits = 19;

constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kMostRunDigits> powers{};
  std::uint64_t p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The digits of a mixing text in order of first occurrence. Adding a digit
// always writes it at the end and only counts it when it is new, so that the
// unpredictable "seen before?" decides no branch.
class DigitOrder {
 public:
  void Add(unsigned digit) {
    const unsigned bit = 1u << digit;
    digits_[static_cast<std::size_t>(count_)] = static_cast<unsigned char>('0' + digit);
    count_ += (seen_ & bit) == 0 ? 1 : 0;
    seen_ |= bit;
  }
  // The digits of a text; other bytes are skipped.
  void AddText(std::string_view text) {
    for (char c : text) {
      if (HasAll()) return;
      if (IsAsciiDigit(c)) Add(static_cast<unsigned>(c - '0'));
    }
  }
  bool HasAll() const { return seen_ == 0x3FFu; }
  // Makes keys the key characters of the digits gathered.
  void CopyTo(KeyChars& keys) const {
    std::memcpy(keys.bytes.data(), digits_.data(), static_cast<std::size_t>(count_));
    keys.count = count_;
    keys.seen = {};
    keys.seen['0' >> 6] = static_cast<std::uint64_t>(seen_) << ('0' & 63);
  }

 private:
  unsigned seen_ = 0;
  int count_ = 0;
  std::array<unsigned char, 11> digits_;  // one more than ten: a repeat is written past the end
};

}  // namespace

bool ReadDrawNumbers(const DrawRecord& draw, DrawNumbers& out) {
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string& cell = draw.cells[i];
    if (i < 6 ? cell.size() != 2 : cell.size() < 2) return false;
    if (!IsAsciiDigit(cell[0]) || !IsAsciiDigit(cell[1])) return false;
    out.tens[i] = static_cast<std::uint8_t>(cell[0] - '0');
    out.ones[i] = static_cast<std::uint8_t>(cell[1] - '0');
    out.values[i] = static_cast<std::uint8_t>(out.tens[i] * 10 + out.ones[i]);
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
  // Each run's digits' part and letter slots, read from its last token.
  std::size_t slots = 0;
  for (std::size_t r = 0; r < runCount_; ++r) {
    std::uint64_t digits = 0;
    int power = 0;
    for (std::size_t t = runEnd_[r]; t > (r == 0 ? 0 : runEnd_[r - 1]); --t) {
      const std::uint8_t token = tokens_[t - 1];
      if (token < kLetters) {
        slotLetter_[slots] = token;
        slotPower_[slots++] = static_cast<std::uint8_t>(power);
        power += 2;
      } else {
        digits += static_cast<std::uint64_t>(token - '0') * kPowersOfTen[static_cast<std::size_t>(power)];
        power += 1;
      }
    }
    runDigits_[r] = digits;
    runSlotEnd_[r] = static_cast<std::uint8_t>(slots);
  }
  return true;
}

double CompiledFormula::RunValue(std::size_t run, const DrawNumbers& draw) const {
  std::uint64_t n = runDigits_[run];
  for (std::size_t slot = run == 0 ? 0 : runSlotEnd_[run - 1]; slot < runSlotEnd_[run]; ++slot)
    n += draw.values[slotLetter_[slot]] * kPowersOfTen[slotPower_[slot]];
  return static_cast<double>(n);  // as ReadDigitRun reads the run's text
}

bool CompiledFormula::Predict(const DrawNumbers& draw, int count, PredictKind kind, const NumberAttributeTable& table,
                              PredictionItems& items, int stopOnceTaken) const {
  KeyChars keys;
  if (!Mix(draw, table, keys)) return false;
  ChoosePredictionItems(keys, kind, count, table, items, stopOnceTaken);
  return true;
}

bool CompiledFormula::Mix(const DrawNumbers& draw, const NumberAttributeTable& table, KeyChars& keys) const {
  if (runCount_ == 0) return false;
  PlainEvaluation evaluation;
  evaluation.Begin(RunValue(0, draw));
  for (std::size_t r = 1; r < runCount_; ++r) evaluation.Apply(runOp_[r], RunValue(r, draw));
  char value[kNumberBufferSize];
  std::size_t length = 0;
  if (!evaluation.Finish(value, length)) return false;

  // The mixing text: the value, "0", the formula with the draw's numbers in
  // place (its digits only count), then the element digits. Only digits
  // reach the key characters here, so their order of first occurrence is
  // gathered in locals (kept in registers) and handed over once.
  DigitOrder order;
  order.AddText(std::string_view(value, length));
  order.Add(0);
  const std::size_t end = runEnd_[runCount_ - 1];
  for (std::size_t t = 0; t < end && !order.HasAll(); ++t) {
    const std::uint8_t token = tokens_[t];
    if (token < kLetters) {
      order.Add(draw.tens[token]);
      order.Add(draw.ones[token]);
    } else {
      order.Add(token - '0');
    }
  }
  order.AddText(table.elementDigitOrder);
  order.CopyTo(keys);
  return true;
}

}  // namespace stellix

#include "formula/CompiledFormula.h"

#include <cmath>
#include <cstring>

#include "domain/BallNumber.h"
#include "formula/PlainFormula.h"
#include "formula/PredictFromDraw.h"
#include "text/AsciiDigit.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

// A run of up to 19 digits is read as a 64-bit integer, a longer one (up
// to 38 digits) as a 128-bit one; either converts to the double nearest
// its value, as reading the run's text gives it.
using WideRun = unsigned __int128;
constexpr int kMostNarrowRunDigits = 19;
constexpr int kMostRunDigits = 38;

// What each byte of a formula is to the compiler, looked up rather than
// tested: a digit or a letter (a token), an operator, or nothing it
// compiles. A token carries what it does to its run: the digits it adds
// (a letter adds two, read as 00 in the run's digits' part), the factor and
// the value that add it to the digits' part, and its bit among the
// seventeen tokens (bits 0..6 the letters, 7 + d the digit d).
enum class ByteKind : std::uint8_t { Token, Operator, Other };
struct ByteClass {
  ByteKind kind;
  std::uint8_t token;  // a letter's index 0..6, or the digit's character
  std::uint8_t width;
  std::uint8_t letter;  // 1 for a letter
  std::uint8_t factor;
  std::uint8_t value;
  std::uint32_t tokenBit;
};
constexpr ByteClass ClassOfByte(char c) {
  const int letter = FormulaLetterIndex(c);
  if (IsPlainOperator(c)) return {ByteKind::Operator, 0, 0, 0, 0, 0, 0};
  if (letter >= 0) return {ByteKind::Token, static_cast<std::uint8_t>(letter), 2, 1, 100, 0, 1u << letter};
  if (IsAsciiDigit(c))
    return {ByteKind::Token,      static_cast<std::uint8_t>(c), 1, 0, 10, static_cast<std::uint8_t>(c - '0'),
            1u << (7 + (c - '0'))};
  return {ByteKind::Other, 0, 0, 0, 0, 0, 0};
}
constexpr auto kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (std::size_t b = 0; b < classes.size(); ++b) classes[b] = ClassOfByte(static_cast<char>(b));
  return classes;
}();

template <typename Integer, int kCount>
constexpr std::array<Integer, kCount> PowersOfTen() {
  std::array<Integer, kCount> powers{};
  Integer p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}
constexpr auto kPowersOfTen = PowersOfTen<std::uint64_t, kMostNarrowRunDigits>();
constexpr auto kWidePowersOfTen = PowersOfTen<WideRun, kMostRunDigits>();

// The digits of a mixing text in order of first occurrence. Adding a digit
// always writes it at the end and only counts it when it is new, so that the
// unpredictable "seen before?" decides no branch.
class DigitOrder {
 public:
  DigitOrder() = default;
  // Goes on from key characters gathered before (digits only).
  explicit DigitOrder(const KeyChars& keys)
      : seen_(static_cast<unsigned>(keys.seen['0' >> 6] >> ('0' & 63)) & 0x3FFu), count_(keys.count) {
    std::memcpy(digits_.data(), keys.bytes.data(), digits_.size());
  }
  void Add(unsigned digit) {
    const unsigned bit = kDigitBits[digit];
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
  // The digits of a value's text, in the order its text has them, without
  // writing the text.
  void AddValue(const EvaluatedValue& value) {
    switch (value.form) {
      case EvaluatedValue::Form::Empty:
        return;
      case EvaluatedValue::Form::Integer:
        AddWholeNumber(static_cast<std::uint64_t>(std::fabs(value.value)));
        return;
      case EvaluatedValue::Form::Decimal:
        AddDecimal(value.decimal);
        return;
      case EvaluatedValue::Form::General: {
        char text[kNumberBufferSize];
        AddText(std::string_view(text, value.Write(text)));
        return;
      }
    }
  }
  bool HasAll() const { return seen_ == 0x3FFu; }
  // The digits not gathered yet, as bits.
  unsigned Missing() const { return ~seen_ & 0x3FFu; }
  // Makes keys the key characters of the digits gathered, complete when
  // every digit of the mixing text was added (or all ten are in).
  void CopyTo(KeyChars& keys, bool everyDigitAdded) const {
    std::memcpy(keys.bytes.data(), digits_.data(), digits_.size());  // a fixed size copies without a call
    keys.count = count_;
    keys.complete = everyDigitAdded || HasAll();
    keys.seen = {};
    keys.seen['0' >> 6] = static_cast<std::uint64_t>(seen_) << ('0' & 63);
  }

 private:
  static constexpr std::array<unsigned, 10> kDigitBits = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

  // A whole number below 10^13 (the integers the value is written as).
  void AddWholeNumber(std::uint64_t n) {
    std::array<std::uint8_t, 13> digits;
    ThirteenDigits(n, digits);
    std::size_t at = 0;
    while (at < 12 && digits[at] == 0) ++at;  // no leading zeros; 0 itself is "0"
    for (; at < digits.size(); ++at) Add(digits[at]);
  }
  // The digits of n < 10^13 with leading zeros, most significant first,
  // worked out in four independent groups rather than in one chain of
  // thirteen divisions by ten.
  static void ThirteenDigits(std::uint64_t n, std::array<std::uint8_t, 13>& digits) {
    static constexpr auto kPairs = [] {
      std::array<std::array<std::uint8_t, 2>, 100> pairs{};
      for (std::size_t i = 0; i < 100; ++i)
        pairs[i] = {static_cast<std::uint8_t>(i / 10), static_cast<std::uint8_t>(i % 10)};
      return pairs;
    }();
    const auto high = static_cast<std::uint32_t>(n / 100000000);  // 5 digits
    const auto low = static_cast<std::uint32_t>(n % 100000000);   // 8 digits
    const std::uint32_t groups[3] = {high % 10000, low / 10000, low % 10000};
    digits[0] = static_cast<std::uint8_t>(high / 10000);
    for (std::size_t g = 0; g < 3; ++g) {
      const auto& upper = kPairs[groups[g] / 100];
      const auto& lower = kPairs[groups[g] % 100];
      digits[1 + 4 * g] = upper[0];
      digits[2 + 4 * g] = upper[1];
      digits[3 + 4 * g] = lower[0];
      digits[4 + 4 * g] = lower[1];
    }
  }
  // As FormatDecimal13 writes it: the 13 digits without their trailing
  // zeros, with zeros before them (0.000ddd) or after them (ddd000 up to the
  // point) in fixed notation, or followed by the three exponent digits.
  void AddDecimal(const Decimal13& decimal) {
    std::array<std::uint8_t, 13> digits;
    ThirteenDigits(decimal.digits, digits);
    int length = 13;
    while (length > 1 && digits[static_cast<std::size_t>(length - 1)] == 0) --length;
    const int e = decimal.exponent;
    const bool fixed = e >= -4 && e < 13;
    if (fixed && e < 0) Add(0);  // "0." and its zeros: one zero is enough
    for (int i = 0; i < length; ++i) Add(digits[static_cast<std::size_t>(i)]);
    if (fixed) {
      if (e + 1 > length) Add(0);  // zeros up to the point
      return;
    }
    const int absolute = e < 0 ? -e : e;
    Add(static_cast<unsigned>(absolute / 100));
    Add(static_cast<unsigned>(absolute / 10 % 10));
    Add(static_cast<unsigned>(absolute % 10));
  }

  unsigned seen_ = 0;
  int count_ = 0;
  std::array<unsigned char, 11> digits_;  // one more than ten: a repeat is written past the end
};

}  // namespace

bool ReadDrawNumbers(const DrawRecord& draw, DrawNumbers& out) {
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string& cell = draw.cells[i];
    const std::optional<int> number = CellNumber(cell);
    if (!number || (i < 6 && cell.size() != 2)) return false;
    out.tens[i] = static_cast<std::uint8_t>(*number / 10);
    out.ones[i] = static_cast<std::uint8_t>(*number % 10);
    out.values[i] = static_cast<std::uint8_t>(*number);
    out.digitBits[i] = static_cast<std::uint16_t>((1u << out.tens[i]) | (1u << out.ones[i]));
  }
  return true;
}

bool CompiledFormula::Compile(std::string_view formula) {
  runCount_ = 0;
  if (formula.empty() || formula.size() > kMaxLength) return false;
  // One pass: a run's digits' part is read left to right with its letters
  // as 00 (in 64 bits up to 19 digits, then in 128), and each letter slot
  // first keeps the number of digits up to its end, which becomes the power
  // of its place once the run's length is known. A token's updates are
  // made without branching on its kind: its slot and its first-token entry
  // are written in any case and kept only when they count.
  std::size_t runs = 0;
  std::size_t slots = 0;
  std::size_t runFirstSlot = 0;
  int runDigits = 0;
  std::uint64_t digits = 0;
  WideRun wide = 0;
  wideRuns_ = 0;
  char pendingOp = 0;
  std::uint32_t seenTokens = 0;
  std::size_t firstTokens = 0;
  const auto endRun = [&] {
    for (std::size_t slot = runFirstSlot; slot < slots; ++slot)
      slotPower_[slot] = static_cast<std::uint8_t>(runDigits - slotPower_[slot]);
    if (runDigits <= kMostNarrowRunDigits) {
      runWide_[runs] = kNarrowRun;
      runDigits_[runs] = digits;
    } else {
      if (wideRuns_ == kMaxWideRuns) return false;
      runWide_[runs] = static_cast<std::uint8_t>(wideRuns_);
      wideDigits_[wideRuns_++] = wide;
    }
    runSlotEnd_[runs] = static_cast<std::uint8_t>(slots);
    runOp_[runs] = pendingOp;
    ++runs;
    runFirstSlot = slots;
    return true;
  };
  for (char c : formula) {
    const ByteClass& byte = kByteClasses[static_cast<unsigned char>(c)];
    if (byte.kind != ByteKind::Token) {
      if (byte.kind == ByteKind::Other) return false;
      if (runDigits == 0) return false;  // an operator first, or two side by side
      if (!endRun()) return false;
      pendingOp = c;
      runDigits = 0;
      digits = 0;
      continue;
    }
    runDigits += byte.width;
    if (runDigits > kMostRunDigits) return false;
    if (runDigits <= kMostNarrowRunDigits) {
      digits = digits * byte.factor + byte.value;
    } else {
      if (runDigits - byte.width <= kMostNarrowRunDigits) wide = digits;  // the run grows past 64 bits
      wide = wide * byte.factor + byte.value;
    }
    slotLetter_[slots] = byte.token;
    slotPower_[slots] = static_cast<std::uint8_t>(runDigits);
    slots += byte.letter;
    firstTokens_[firstTokens] = byte.token;
    firstTokens += (seenTokens & byte.tokenBit) == 0 ? 1 : 0;
    seenTokens |= byte.tokenBit;
  }
  firstTokenCount_ = firstTokens;
  if (runDigits == 0 || runs == 0) return false;  // an operator last, or a lone value (kept as its own text)
  if (!endRun()) return false;
  runCount_ = runs;
  return true;
}

// Inline in Mix, which calls it for every run of every period.
[[gnu::always_inline]] inline double CompiledFormula::RunValue(std::size_t run, const DrawNumbers& draw) const {
  const std::size_t firstSlot = run == 0 ? 0 : runSlotEnd_[run - 1];
  if (runWide_[run] == kNarrowRun) {
    std::uint64_t n = runDigits_[run];
    for (std::size_t slot = firstSlot; slot < runSlotEnd_[run]; ++slot)
      n += draw.values[slotLetter_[slot]] * kPowersOfTen[slotPower_[slot]];
    return static_cast<double>(n);  // as ReadDigitRun reads the run's text
  }
  WideRun n = wideDigits_[runWide_[run]];
  for (std::size_t slot = firstSlot; slot < runSlotEnd_[run]; ++slot)
    n += draw.values[slotLetter_[slot]] * kWidePowersOfTen[slotPower_[slot]];
  return static_cast<double>(n);  // correctly rounded, as reading the run's text is
}

bool CompiledFormula::Predict(const DrawNumbers& draw, int count, PredictKind kind, const NumberAttributeTable& table,
                              PredictionItems& items, int stopOnceTaken) const {
  KeyChars keys;
  if (!Mix(draw, table, keys)) return false;
  ChoosePredictionItems(keys, kind, count, table, items, stopOnceTaken);
  return true;
}

// In the formula only the first token of each kind can add a digit, and one
// whose digits are all gathered already adds nothing, which one test of its
// digits' bits tells. Inline in Mix, which runs it for every period.
template <typename Order>
[[gnu::always_inline]] inline void CompiledFormula::AddFormulaDigits(Order& order, const DrawNumbers& draw,
                                                                     const NumberAttributeTable& table) const {
  unsigned missing = order.Missing();
  for (std::size_t t = 0; t < firstTokenCount_ && missing != 0; ++t) {
    const std::uint8_t token = firstTokens_[t];
    if (token < kLetters) {
      if ((draw.digitBits[token] & missing) == 0) continue;
      order.Add(draw.tens[token]);
      order.Add(draw.ones[token]);
    } else {
      const unsigned digit = token - '0';
      if (((1u << digit) & missing) == 0) continue;
      order.Add(digit);
    }
    missing = order.Missing();
  }
  if (missing != 0) order.AddText(table.elementDigitOrder);
}

bool CompiledFormula::Mix(const DrawNumbers& draw, const NumberAttributeTable& table, KeyChars& keys,
                          MixReach reach) const {
  if (runCount_ == 0) return false;
  PlainEvaluation evaluation;
  evaluation.Begin(RunValue(0, draw));
  for (std::size_t r = 1; r < runCount_; ++r) evaluation.Apply(runOp_[r], RunValue(r, draw));
  EvaluatedValue value;
  if (!evaluation.Finish(value)) return false;

  // The mixing text: the value, "0", the formula with the draw's numbers in
  // place (its digits only count), then the element digits. Only digits
  // reach the key characters here, so their order of first occurrence is
  // gathered in locals (kept in registers) and handed over once.
  DigitOrder order;
  order.AddValue(value);
  order.Add(0);
  if (reach == MixReach::AllKeys) AddFormulaDigits(order, draw, table);
  order.CopyTo(keys, reach == MixReach::AllKeys);
  return true;
}

void CompiledFormula::CompleteMix(const DrawNumbers& draw, const NumberAttributeTable& table, KeyChars& keys) const {
  if (keys.complete) return;
  DigitOrder order(keys);
  AddFormulaDigits(order, draw, table);
  order.CopyTo(keys, true);
}

}  // namespace stellix

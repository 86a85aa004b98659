#include "formula/PredictFromDraw.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cstring>

#include "formula/FormulaEvaluator.h"
#include "formula/PlainFormula.h"
#include "text/AsciiDigit.h"
#include "text/NumberMargin.h"

namespace stellix {

namespace {

// Tails beyond the key digits all read 0; a count past this bound would only
// add more "0" items, so the output stays bounded whatever the count box says.
constexpr int kMaxTailItems = 10000;
constexpr std::size_t kMaxPicks = 256 + 2;

// The key characters: the distinct bytes of the mixing text in order of
// first occurrence. Position i (1-based) beyond the end reads as the empty
// text, whose value is 0.
struct KeyChars {
  std::array<unsigned char, 256> bytes;
  std::array<std::uint64_t, 4> seen{};
  int count = 0;

  // Bytes removed from the mixing text: . e E - + * / and the comma.
  static bool Removed(unsigned char c) {
    static constexpr auto kRemoved = [] {
      std::array<bool, 256> table{};
      for (unsigned char r : {'.', 'e', 'E', '-', '+', '*', '/', ','}) table[r] = true;
      return table;
    }();
    return kRemoved[c];
  }

  void Add(std::string_view text) {
    for (char ch : text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      const std::uint64_t bit = 1ULL << (c & 63);
      std::uint64_t& word = seen[c >> 6];
      if ((word & bit) || Removed(c)) continue;
      word |= bit;
      bytes[static_cast<std::size_t>(count++)] = c;
    }
  }
  // The same for a text known to hold only digits and removed bytes; stops
  // as soon as all ten digits are in.
  void AddDigits(std::string_view text) {
    std::uint64_t& digits = seen['0' >> 6];
    constexpr std::uint64_t kAllDigits = 0x3FFULL << ('0' & 63);
    for (char ch : text) {
      if ((digits & kAllDigits) == kAllDigits) return;
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c < '0' || c > '9') continue;
      const std::uint64_t bit = 1ULL << (c & 63);
      if (digits & bit) continue;
      digits |= bit;
      bytes[static_cast<std::size_t>(count++)] = c;
    }
  }
  bool Has(int position) const { return position >= 1 && position <= count; }
  // The number reading of the one-character text at a position.
  int Value(int position) const {
    if (!Has(position)) return 0;
    const unsigned char c = bytes[static_cast<std::size_t>(position - 1)];
    return IsAsciiDigit(static_cast<char>(c)) ? c - '0' : 0;
  }
};

// Sign order: signs as indexes 0..11 into kZodiacNames, -1 for a grid cell
// holding no sign name.
struct SignOrder {
  std::array<int, kMaxPicks> signs;
  int count = 0;
};

std::string_view SignText(int sign) {
  return sign >= 0 ? kZodiacNames[static_cast<std::size_t>(sign)] : std::string_view();
}

void InsertAt(SignOrder& order, int position, int sign) {
  if (position < 1 || position > order.count + 1) return;
  for (int i = order.count; i >= position; --i)
    order.signs[static_cast<std::size_t>(i)] = order.signs[static_cast<std::size_t>(i - 1)];
  order.signs[static_cast<std::size_t>(position - 1)] = sign;
  ++order.count;
}

void BuildSignOrder(const KeyChars& keys, const NumberAttributeTable& table, SignOrder& order) {
  order.count = 0;
  std::array<bool, 12> picked{};
  for (int i = 1; i <= keys.count; ++i) {
    int column = table.zodiacCursor + keys.Value(i) + 1;
    if (column > 12) column -= 12;
    const int sign = column >= 1 && column <= 12 ? table.signIndexOfColumn[static_cast<std::size_t>(column)] : -1;
    order.signs[static_cast<std::size_t>(order.count++)] = sign;
    if (sign >= 0) picked[static_cast<std::size_t>(sign)] = true;
  }
  // The first two signs left unpicked go in at the places key positions 2 and
  // 3 name.
  int remaining[2];
  int remainingCount = 0;
  for (int s = 0; s < 12 && remainingCount < 2; ++s)
    if (!picked[static_cast<std::size_t>(s)]) remaining[remainingCount++] = s;
  if (remainingCount >= 1) InsertAt(order, keys.Value(2) + 1, remaining[0]);
  if (remainingCount >= 2) InsertAt(order, keys.Value(3) + 1, remaining[1]);
  order.count = std::min(order.count, 12);
}

void AppendDigitItem(std::string& out, int value) {
  if (value >= 10) out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
  out.push_back(' ');
}

void ChooseHeads(const KeyChars& keys, int count, std::string& out) {
  const int wanted = count >= 4 ? 4 : count;
  for (int i = 1; i <= 10; ++i) {
    const int position = i + 1;
    if (FallsShortByMargin(keys.Value(position), 5)) {
      if (keys.Has(position)) out.push_back(static_cast<char>(keys.bytes[static_cast<std::size_t>(position - 1)]));
      out.push_back(' ');
    }
    if (IsZeroWithinMargin(static_cast<double>(out.size()) / 2.0 - wanted)) break;
  }
}

void ChooseSigns(const SignOrder& order, int count, std::string& out) {
  const int items = std::min(count, order.count);
  for (int i = 0; i < items; ++i) {
    out += SignText(order.signs[static_cast<std::size_t>(i)]);
    out.push_back(' ');
  }
}

void ChooseTails(const KeyChars& keys, int count, std::string& out) {
  if (count <= 0) return;
  count = std::min(count, kMaxTailItems);
  std::array<int, 10> histogram{};
  for (int i = 1; i <= count; ++i) ++histogram[static_cast<std::size_t>(i <= keys.count ? keys.Value(i) : 0)];
  for (int v = 0; v < 10; ++v)
    for (int n = 0; n < histogram[static_cast<std::size_t>(v)]; ++n) AppendDigitItem(out, v);
}

void ChooseColours(const KeyChars& keys, int count, std::string& out) {
  if (count <= 0) return;
  bool have[3] = {};
  int items = 0;
  for (int i = 1; i <= 10 && items < count; ++i) {
    const int v = keys.Value(i + 1);
    const Wave wave = ExceedsByMargin(v, 5) ? Wave::Red : AtLeastWithinMargin(v, 3) ? Wave::Blue : Wave::Green;
    const int index = static_cast<int>(wave);
    if (have[index]) continue;
    have[index] = true;
    out += WaveName(wave);
    out.push_back(' ');
    ++items;
  }
}

void ChooseNumbers(const KeyChars& keys, const SignOrder& order, int count, const NumberAttributeTable& table,
                   std::string& out) {
  // The pool: the zodiac lists of the sign order joined; a sign that is not
  // one of 鼠 .. 狗 takes the list of 猪.
  std::array<std::uint8_t, 12 * 49> pool;
  int size = 0;
  for (int i = 0; i < order.count; ++i) {
    int sign = order.signs[static_cast<std::size_t>(i)];
    if (sign < 0 || sign > 10) sign = 11;
    const auto& numbers = table.zodiacNumbers[static_cast<std::size_t>(sign)];
    for (int k = 0; k < table.zodiacNumberCount[static_cast<std::size_t>(sign)]; ++k)
      pool[static_cast<std::size_t>(size++)] = numbers[static_cast<std::size_t>(k)];
  }
  // Take numbers until 49 - count are left, cycling through key positions
  // 1..10 and 0 (position 0 always takes the first number left). A count
  // above 49 takes the whole pool; a pool already at or below its target
  // (a count below 0, a table never built) takes nothing.
  // Worked out in 64 bits: 49 - count overflows an int for the lowest counts.
  const long long target = std::max(0LL, 49LL - count);
  std::uint64_t chosen = 0;              // numbers taken once
  std::array<std::uint8_t, 64> again{};  // further takes (only with repeated signs)
  bool repeated = false;
  int j = 0;
  while (size > target) {
    if (++j == 11) j = 0;
    const int k = keys.Value(j) + 1;
    if (k <= size) {
      const std::uint8_t number = pool[static_cast<std::size_t>(k - 1)];
      const std::uint64_t bit = 1ULL << number;
      if (chosen & bit) {
        ++again[number];
        repeated = true;
      }
      chosen |= bit;
      std::memmove(&pool[static_cast<std::size_t>(k - 1)], &pool[static_cast<std::size_t>(k)],
                   static_cast<std::size_t>(size - k));
      --size;
    }
  }
  char text[12 * 49 * 3];
  std::size_t at = 0;
  while (chosen != 0) {
    const int n = std::countr_zero(chosen);
    chosen &= chosen - 1;
    for (int c = 0; c <= (repeated ? again[static_cast<std::size_t>(n)] : 0); ++c) {
      text[at++] = static_cast<char>('0' + n / 10);
      text[at++] = static_cast<char>('0' + n % 10);
      text[at++] = ' ';
    }
  }
  out.append(text, at);
}

struct Scratch {
  std::string formula;  // the formula with the draw's numbers in place
  std::string value;
};

// Puts the draw's two-digit numbers in place of the letters A..G (either
// case). Letters are replaced one after another, as a draw text holding
// letters itself would see them replaced again by later letters.
void Substitute(std::string_view formula, std::string_view drawText, std::string& out) {
  auto piece = [drawText](int letter) {
    const std::size_t at = static_cast<std::size_t>(letter) * 2;
    return at < drawText.size() ? drawText.substr(at, 2) : std::string_view();
  };
  auto letterIndex = [](char c) {
    if (c >= 'A' && c <= 'G') return c - 'A';
    if (c >= 'a' && c <= 'g') return c - 'a';
    return -1;
  };
  const std::string_view used = drawText.substr(0, std::min<std::size_t>(drawText.size(), 14));
  const bool drawHasLetters = std::any_of(used.begin(), used.end(), [&](char c) { return letterIndex(c) >= 0; });
  out.clear();
  if (!drawHasLetters) {
    out.resize(formula.size() * 2);
    char* p = out.data();
    for (char c : formula) {
      const int letter = letterIndex(c);
      if (letter < 0) {
        *p++ = c;
      } else {
        const std::string_view digits = piece(letter);
        for (char d : digits) *p++ = d;
      }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return;
  }
  out.assign(formula);
  std::string next;
  for (int letter = 0; letter < 7; ++letter) {
    next.clear();
    for (char c : out) {
      if (letterIndex(c) == letter)
        next += piece(letter);
      else
        next.push_back(c);
    }
    out.swap(next);
  }
}

void Choose(const KeyChars& keys, PredictKind kind, int count, const NumberAttributeTable& table, std::string& out) {
  SignOrder order;
  switch (kind) {
    case PredictKind::Head:
      ChooseHeads(keys, count, out);
      return;
    case PredictKind::Tail:
      ChooseTails(keys, count, out);
      return;
    case PredictKind::Colour:
      ChooseColours(keys, count, out);
      return;
    case PredictKind::Zodiac:
      BuildSignOrder(keys, table, order);
      ChooseSigns(order, count, out);
      return;
    case PredictKind::Numbers:
      BuildSignOrder(keys, table, order);
      ChooseNumbers(keys, order, count, table, out);
      return;
  }
}

}  // namespace

bool PredictionHits(std::string_view prediction, std::string_view actual) {
  return !actual.empty() && prediction.find(actual) != std::string_view::npos;
}

void PredictFromDraw(std::string_view formula, std::string_view drawText, int count, PredictKind kind,
                     const NumberAttributeTable& table, std::string& out) {
  thread_local Scratch scratch;
  out.clear();
  Substitute(formula, drawText, scratch.formula);
  KeyChars keys;
  if (EvaluatePlainFormula(scratch.formula, scratch.value)) {
    // Digits and removed bytes only: the value holds digits, "-", ".", "e"
    // and "+", the formula digits and the four operators.
    keys.AddDigits(scratch.value);
    keys.AddDigits("0");
    keys.AddDigits(scratch.formula);
    keys.AddDigits(table.elementDigitOrder);
  } else {
    // Any other text: the full evaluator. The mixing text sees the formula
    // with its leading blanks removed and its curly quotes made ASCII, the
    // form the evaluator reads.
    const std::string f = StraightenFormula(scratch.formula);
    FormulaEvaluator evaluator;
    const std::string value = evaluator.Evaluate(f);
    keys.Add(value);
    keys.Add("0");
    keys.Add(f);
    // The element lists hold only digits and commas: their distinct digits
    // in order stand for them.
    keys.Add(table.elementDigitOrder);
  }
  Choose(keys, kind, count, table, out);
}

std::string PredictFromDraw(std::string_view formula, std::string_view drawText, int count, std::string_view kindText,
                            const NumberAttributeTable& table) {
  std::string out;
  PredictFromDraw(formula, drawText, count, PredictKindFromText(kindText), table, out);
  return out;
}

}  // namespace stellix

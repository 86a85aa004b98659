#include "formula/PredictionItems.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "domain/BallNumber.h"
#include "formula/PredictionPool.h"
#include "text/AsciiDigit.h"
#include "text/NumberMargin.h"

namespace stellix {

using prediction_pool::kListSize;
using prediction_pool::PoolList;
using prediction_pool::PoolListSize;
using prediction_pool::PoolTarget;
using prediction_pool::SignOfKeyValue;

namespace {

// Tails beyond the key digits all read 0; a count past this bound would only
// add more "0" items, so the output stays bounded whatever the count box says.
constexpr int kMaxTailItems = 10000;
constexpr std::size_t kMaxPicks = 256 + 2;
// The sign order reads every key.
constexpr int kEveryKey = 256;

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
  // Counts are kept in locals: the order's ints could alias the keys' count
  // and would otherwise be stored and read back on every step.
  // A key that is not a digit picks no sign: it would read 0 and pick the
  // sign the digit 0 picks (always a key) a second time, and a sign twice in
  // the order lists its numbers twice.
  const int keyCount = keys.count;
  int placed = 0;
  unsigned picked = 0;  // bit s: sign s is in the order
  for (int i = 1; i <= keyCount; ++i) {
    if (!IsAsciiDigit(static_cast<char>(keys.bytes[static_cast<std::size_t>(i - 1)]))) continue;
    const int sign = SignOfKeyValue(table, keys.Value(i));
    order.signs[static_cast<std::size_t>(placed++)] = sign;
    if (sign >= 0) picked |= 1u << sign;
  }
  order.count = placed;
  // The first two signs left unpicked go in at the places key positions 2 and
  // 3 name.
  int remaining[2];
  int remainingCount = 0;
  for (int s = 0; s < 12 && remainingCount < 2; ++s)
    if ((picked & (1u << s)) == 0) remaining[remainingCount++] = s;
  if (remainingCount >= 1) InsertAt(order, keys.Value(2) + 1, remaining[0]);
  if (remainingCount >= 2) InsertAt(order, keys.Value(3) + 1, remaining[1]);
  order.count = std::min(order.count, 12);
}

void ChooseHeads(const KeyChars& keys, int count, PredictionItems& items) {
  // A key value is a whole number, so "short of 5 by the margin" is below 5,
  // and half the text's length equals the count wanted exactly.
  const int wanted = count >= 4 ? 4 : count;
  int textLength = 0;  // the text so far: an empty item is a lone blank
  int position = 2;
  for (; position <= 11; ++position) {
    if (keys.Value(position) < 5) {
      const bool has = keys.Has(position);
      items.heads[static_cast<std::size_t>(items.count++)] =
          has ? static_cast<std::int16_t>(keys.bytes[static_cast<std::size_t>(position - 1)]) : std::int16_t{-1};
      textLength += has ? 2 : 1;
    }
    if (textLength == 2LL * wanted) break;
  }
  items.furthestKey = std::min(position, 11);
}

void ChooseSigns(const SignOrder& order, int count, PredictionItems& items) {
  items.count = std::max(0, std::min(count, order.count));
  for (int i = 0; i < items.count; ++i)
    items.signs[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(order.signs[static_cast<std::size_t>(i)]);
}

// The values of the first `count` digit keys; a key that is not a digit
// gives no tail (it would read 0, which the digit 0 already gives). A count
// beyond the ten digits lists 0 once for each place past them.
void ChooseTails(const KeyChars& keys, int count, PredictionItems& items) {
  if (count <= 0) return;
  count = std::min(count, kMaxTailItems);
  int listed = 0;
  int i = 1;
  for (; i <= keys.count && listed < count; ++i) {
    if (!IsAsciiDigit(static_cast<char>(keys.bytes[static_cast<std::size_t>(i - 1)]))) continue;
    ++items.tails[static_cast<std::size_t>(keys.Value(i))];
    ++listed;
  }
  items.tails[0] += count - listed;
  items.furthestKey = std::max(count, i - 1);
}

void ChooseColours(const KeyChars& keys, int count, PredictionItems& items) {
  if (count <= 0) return;
  bool have[3] = {};
  for (int i = 1; i <= 10 && items.count < count; ++i) {
    const int v = keys.Value(i + 1);
    items.furthestKey = i + 1;
    // Whole key values: above 5 by the margin is above 5, at least 3 within
    // it is at least 3.
    const Wave wave = v > 5 ? Wave::Red : v >= 3 ? Wave::Blue : Wave::Green;
    const int index = static_cast<int>(wave);
    if (have[index]) continue;
    have[index] = true;
    items.waves[static_cast<std::size_t>(items.count++)] = wave;
  }
}

// The first sixteen numbers left of the pool, which is all a take can reach
// (a key digit is at most 9): taking one closes its gap and the next number
// of the pool moves in at the end. With SSE2 the sixteen numbers stay in one
// register; without it the numbers before the gap move up one place in the
// pool itself. The pool must be padded with 32 zero bytes after its end.
class TakeWindow {
 public:
  explicit TakeWindow(std::uint8_t* pool) : pool_(pool) {
#if defined(__SSE2__)
    window_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pool));
    next_ = 16;
#else
    left_ = 0;
#endif
  }

  // Takes the number at `at` (0-based, at most 15) of the numbers left.
  std::uint8_t Take(int at) {
#if defined(__SSE2__)
    static constexpr auto kBelow = [] {
      std::array<std::array<std::uint8_t, 16>, 16> masks{};
      for (std::size_t n = 0; n < 16; ++n)
        for (std::size_t i = 0; i < n; ++i) masks[n][i] = 0xFF;
      return masks;
    }();
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), window_);
    const std::uint8_t number = bytes[at];
    const __m128i below = _mm_load_si128(reinterpret_cast<const __m128i*>(kBelow[static_cast<std::size_t>(at)].data()));
    const __m128i later = _mm_srli_si128(window_, 1);
    const __m128i incoming = _mm_slli_si128(_mm_cvtsi32_si128(pool_[next_++]), 15);
    window_ = _mm_or_si128(_mm_or_si128(_mm_and_si128(below, window_), _mm_andnot_si128(below, later)), incoming);
    return number;
#else
    std::uint8_t* left = pool_ + left_;
    const std::uint8_t number = left[at];
    for (int i = at; i > 0; --i) left[i] = left[i - 1];
    ++left_;
    return number;
#endif
  }

 private:
#if defined(__SSE2__)
  const std::uint8_t* pool_;
  __m128i window_;
  std::size_t next_;
#else
  std::uint8_t* pool_;
  std::size_t left_;
#endif
};

// The place each key position takes, 1-based: a take cycles through key
// positions 1..10 and 0 (position 0 always takes the first number left).
// A key digit is at most 9, so a take reaches one of the first ten numbers
// left.
std::array<int, 11> TakeReach(const KeyChars& keys) {
  std::array<int, 11> reach;
  for (int j = 0; j <= 10; ++j) reach[static_cast<std::size_t>(j)] = keys.Value(j) + 1;
  return reach;
}

void ChooseNumbers(const KeyChars& keys, const SignOrder& order, int count, const NumberAttributeTable& table,
                   int stopOnceTaken, PredictionItems& items) {
  // Each list is copied whole (a fixed size copies without branching on its
  // length) and then cut to its count; the zero padding after the pool is
  // what moves into the take window once the pool runs out.
  constexpr std::size_t kPadding = 32;
  std::array<std::uint8_t, 12 * kListSize + kPadding> pool;
  int size = 0;
  for (int i = 0; i < order.count; ++i) {
    const int list = PoolList(order.signs[static_cast<std::size_t>(i)]);
    std::memcpy(pool.data() + size, table.zodiacNumbers[static_cast<std::size_t>(list)].data(), kListSize);
    size += PoolListSize(table, list);
  }
  std::memset(pool.data() + size, 0, kPadding);
  const long long target = PoolTarget(count);
  if (size <= target) return;
  const std::array<int, 11> reach = TakeReach(keys);
  TakeWindow window(pool.data());
  int j = 0;
  while (size > target) {
    if (++j == 11) j = 0;
    const int k = reach[static_cast<std::size_t>(j)];
    if (k <= size) {
      const std::uint8_t number = window.Take(k - 1);
      const std::uint64_t bit = 1ULL << number;
      if (items.chosen & bit) {
        if (!items.repeated) items.again.fill(0);
        ++items.again[number];
        items.repeated = true;
      }
      items.chosen |= bit;
      if (number == stopOnceTaken) return;
      --size;
    }
  }
}

bool IsSingleItemByte(std::string_view actual) { return actual.size() == 1 && actual[0] != ' '; }

}  // namespace

bool KeyChars::Removed(unsigned char c) {
  static constexpr auto kRemoved = [] {
    std::array<bool, 256> table{};
    for (unsigned char r : {'.', 'e', 'E', '-', '+', '*', '/', ','}) table[r] = true;
    return table;
  }();
  return kRemoved[c];
}

void KeyChars::Add(std::string_view text) {
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const std::uint64_t bit = 1ULL << (c & 63);
    std::uint64_t& word = seen[c >> 6];
    if ((word & bit) || Removed(c)) continue;
    word |= bit;
    bytes[static_cast<std::size_t>(count++)] = c;
  }
}

int KeyChars::Value(int position) const {
  if (!Has(position)) return 0;
  const unsigned char c = bytes[static_cast<std::size_t>(position - 1)];
  return IsAsciiDigit(static_cast<char>(c)) ? c - '0' : 0;
}

void ChoosePredictionItems(const KeyChars& keys, PredictKind kind, int count, const NumberAttributeTable& table,
                           PredictionItems& items, int stopOnceTaken) {
  // Only what a kind reads is reset: the lists are read up to their count,
  // and the repeat counts of the special numbers only once a number repeats.
  items.kind = kind;
  items.count = 0;
  items.chosen = 0;
  items.repeated = false;
  items.furthestKey = 0;
  if (kind == PredictKind::Tail) items.tails.fill(0);
  SignOrder order;
  switch (kind) {
    case PredictKind::Head:
      ChooseHeads(keys, count, items);
      return;
    case PredictKind::Tail:
      ChooseTails(keys, count, items);
      return;
    case PredictKind::Colour:
      ChooseColours(keys, count, items);
      return;
    case PredictKind::Zodiac:
      items.furthestKey = kEveryKey;
      BuildSignOrder(keys, table, order);
      ChooseSigns(order, count, items);
      return;
    case PredictKind::Numbers:
      items.furthestKey = kEveryKey;
      BuildSignOrder(keys, table, order);
      ChooseNumbers(keys, order, count, table, stopOnceTaken, items);
      return;
  }
}

void AppendPredictionText(const PredictionItems& items, std::string& out) {
  switch (items.kind) {
    case PredictKind::Head:
      for (int i = 0; i < items.count; ++i) {
        const int head = items.heads[static_cast<std::size_t>(i)];
        if (head >= 0) out.push_back(static_cast<char>(head));
        out.push_back(' ');
      }
      return;
    case PredictKind::Tail:
      for (int v = 0; v < 10; ++v)
        for (int n = 0; n < items.tails[static_cast<std::size_t>(v)]; ++n) {
          out.push_back(static_cast<char>('0' + v));
          out.push_back(' ');
        }
      return;
    case PredictKind::Colour:
      for (int i = 0; i < items.count; ++i) {
        out += WaveName(items.waves[static_cast<std::size_t>(i)]);
        out.push_back(' ');
      }
      return;
    case PredictKind::Zodiac:
      for (int i = 0; i < items.count; ++i) {
        out += SignText(items.signs[static_cast<std::size_t>(i)]);
        out.push_back(' ');
      }
      return;
    case PredictKind::Numbers: {
      char text[12 * 49 * 3];  // every number of the pool taken at most once each
      std::size_t at = 0;
      std::uint64_t chosen = items.chosen;
      while (chosen != 0) {
        const int n = std::countr_zero(chosen);
        chosen &= chosen - 1;
        for (int c = 0; c <= (items.repeated ? items.again[static_cast<std::size_t>(n)] : 0); ++c) {
          text[at++] = static_cast<char>('0' + n / 10);
          text[at++] = static_cast<char>('0' + n % 10);
          text[at++] = ' ';
        }
      }
      out.append(text, at);
      return;
    }
  }
}

ActualItem ActualItemOf(PredictKind kind, std::string_view actual) {
  ActualItem item;
  if (actual.empty()) {  // a draw without its special number is never a hit
    item.shape = ActualItem::Shape::Empty;
    return item;
  }
  switch (kind) {
    case PredictKind::Numbers:
      if (const std::optional<int> number = CellNumber(actual); number && actual.size() == 2) {
        item.code = *number;
      } else {
        return item;
      }
      break;
    case PredictKind::Zodiac: {
      const auto name = std::find(kZodiacNames.begin(), kZodiacNames.end(), actual);
      if (name == kZodiacNames.end()) return item;
      item.code = static_cast<int>(name - kZodiacNames.begin());
      break;
    }
    case PredictKind::Head:
    case PredictKind::Tail:
      if (!IsSingleItemByte(actual)) return item;
      item.code = static_cast<unsigned char>(actual[0]);
      break;
    case PredictKind::Colour: {
      const Wave waves[] = {Wave::Red, Wave::Green, Wave::Blue};
      const auto wave = std::find_if(std::begin(waves), std::end(waves), [&](Wave w) { return actual == WaveName(w); });
      if (wave == std::end(waves)) return item;
      item.code = static_cast<int>(*wave);
      break;
    }
  }
  item.shape = ActualItem::Shape::Item;
  return item;
}

std::optional<bool> ItemsHit(const PredictionItems& items, const ActualItem& actual) {
  if (actual.shape == ActualItem::Shape::Empty) return false;
  if (actual.shape == ActualItem::Shape::Other) return std::nullopt;
  const int code = actual.code;
  switch (items.kind) {
    case PredictKind::Numbers:
      return code < 64 && ((items.chosen >> code) & 1) != 0;
    case PredictKind::Zodiac: {
      const auto listed = items.signs.begin() + items.count;
      return std::find(items.signs.begin(), listed, static_cast<std::int8_t>(code)) != listed;
    }
    case PredictKind::Head: {
      const auto listed = items.heads.begin() + items.count;
      return std::find(items.heads.begin(), listed, static_cast<std::int16_t>(code)) != listed;
    }
    case PredictKind::Tail:
      return code >= '0' && code <= '9' && items.tails[static_cast<std::size_t>(code - '0')] > 0;
    case PredictKind::Colour: {
      const auto listed = items.waves.begin() + items.count;
      return std::find(items.waves.begin(), listed, static_cast<Wave>(code)) != listed;
    }
  }
  return std::nullopt;
}

}  // namespace stellix

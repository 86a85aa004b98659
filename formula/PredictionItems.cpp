#include "formula/PredictionItems.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/AsciiDigit.h"
#include "text/NumberMargin.h"

namespace stellix {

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

// The sign a key position of value v picks: the grid column v + 1 places
// after the cursor, wrapping after 12.
int SignOfKeyValue(const NumberAttributeTable& table, int v) {
  int column = table.zodiacCursor + v + 1;
  if (column > 12) column -= 12;
  return column >= 1 && column <= 12 ? table.signIndexOfColumn[static_cast<std::size_t>(column)] : -1;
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

// The pool of the special numbers is the zodiac lists of the sign order
// joined; a sign that is not one of 鼠 .. 狗 takes the list of 猪.
constexpr std::size_t kListSize = std::tuple_size_v<std::decay_t<decltype(NumberAttributeTable{}.zodiacNumbers[0])>>;
int PoolList(int sign) { return sign < 0 || sign > 10 ? 11 : sign; }
int PoolListSize(const NumberAttributeTable& table, int list) {
  return std::min<int>(table.zodiacNumberCount[static_cast<std::size_t>(list)], static_cast<int>(kListSize));
}

// Numbers are taken until 49 - count are left. A count above 49 takes the
// whole pool; a pool already at or below its target (a count below 0, a
// table never built) takes nothing. Worked out in 64 bits: 49 - count
// overflows an int for the lowest counts.
long long PoolTarget(int count) { return std::max(0LL, 49LL - count); }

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

// The take loop of ChooseNumbers followed for one number only: where it
// stands among the numbers left (0-based), which a take before it moves one
// place up. While it stands beyond the tenth place and ten or more numbers
// are left, every take is before it, so those takes are counted at once.
bool TakenAt(int place, int size, long long target, const std::array<int, 11>& reach) {
  int j = 0;
  while (size > target) {
    if (place > 9 && size >= 10) {
      const long long skipped = std::min<long long>({place - 9, size - 9, size - target});
      place -= static_cast<int>(skipped);
      size -= static_cast<int>(skipped);
      j = static_cast<int>((j + skipped) % 11);
      continue;
    }
    if (++j == 11) j = 0;
    const int k = reach[static_cast<std::size_t>(j)];
    if (k <= size) {
      if (k - 1 == place) return true;
      place -= k - 1 < place ? 1 : 0;
      --size;
    }
  }
  return false;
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

NumberPlaces::NumberPlaces(const NumberAttributeTable& table) {
  list.fill(kInNoList);
  for (int l = 0; l < 12; ++l) {
    listSize[static_cast<std::size_t>(l)] = static_cast<std::uint8_t>(PoolListSize(table, l));
    for (int i = 0; i < PoolListSize(table, l); ++i) {
      const std::uint8_t n = table.zodiacNumbers[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)];
      if (n >= 64) continue;
      std::int8_t& at = list[n];
      at = at == kInNoList ? static_cast<std::int8_t>(l) : kRepeated;
      place[n] = static_cast<std::uint8_t>(i);
    }
  }
  for (int v = 0; v < 10; ++v) {
    const int sign = SignOfKeyValue(table, v);
    digitSign[static_cast<std::size_t>(v)] = static_cast<std::int8_t>(sign);
    digitSignBit[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(sign >= 0 ? 1u << sign : 0u);
    digitList[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(PoolList(sign));
    if (sign >= 0) digitsOfSign[static_cast<std::size_t>(sign)] |= static_cast<std::uint16_t>(1u << v);
  }
  for (std::size_t set = 1; set < signsOfDigits.size(); ++set)
    signsOfDigits[set] = static_cast<std::uint16_t>(signsOfDigits[set & (set - 1)] |
                                                    digitSignBit[static_cast<std::size_t>(std::countr_zero(set))]);
}

namespace {

// Where BuildSignOrder puts the first two signs the keys leave unpicked: the
// first at index `a` of the key signs, the second at index `b` of the signs
// after the first insertion; each only when that index is at most the signs'
// count (InsertAt). `picked` has bit s for every key sign s.
struct InsertedSigns {
  int first = -1;  // the first sign inserted, -1 when none is
  int second = -1;
  int a = 0;
  int b = 0;
};

InsertedSigns InsertedSignsOf(const KeyChars& keys, unsigned picked) {
  InsertedSigns inserted;
  const unsigned unpicked = ~picked & 0xFFFu;
  const unsigned rest = unpicked & (unpicked - 1);
  inserted.a = keys.Value(2);
  inserted.b = keys.Value(3);
  if (unpicked != 0 && inserted.a <= keys.count) inserted.first = std::countr_zero(unpicked);
  if (rest != 0 && inserted.b <= keys.count + (inserted.first >= 0 ? 1 : 0)) inserted.second = std::countr_zero(rest);
  return inserted;
}

// The final index of the key sign at key index i.
int FinalIndexOfKey(const InsertedSigns& inserted, int i) {
  const int at = i + (inserted.first >= 0 && inserted.a <= i ? 1 : 0);
  return at + (inserted.second >= 0 && inserted.b <= at ? 1 : 0);
}

// The final index of the first inserted sign.
int FinalIndexOfFirst(const InsertedSigns& inserted) {
  return inserted.a + (inserted.second >= 0 && inserted.b <= inserted.a ? 1 : 0);
}

// The key digits as bits (bit d for the digit d) when every key is a digit,
// each once (a compiled formula's keys always are); nothing otherwise.
std::optional<unsigned> DigitKeySet(const KeyChars& keys) {
  const unsigned set = static_cast<unsigned>(keys.seen['0' >> 6] >> ('0' & 63)) & 0x3FFu;
  if (keys.count > 10 || std::popcount(set) != keys.count) return std::nullopt;
  return set;
}

// Bit i for each key index i below the count (at most ten).
unsigned KeyIndexes(const KeyChars& keys) { return (1u << keys.count) - 1u; }

// Bit i for each key index i below the count whose byte is c, or above c
// (as signed bytes; the callers' keys are digits). With SSE2 the first
// sixteen key bytes are compared at once and those past the count masked
// off.
#if defined(__SSE2__)
__m128i KeyBytes(const KeyChars& keys) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys.bytes.data())); }
unsigned KeyIndexesOf(const KeyChars& keys, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(KeyBytes(keys), _mm_set1_epi8(c)))) & KeyIndexes(keys);
}
unsigned KeyIndexesAbove(const KeyChars& keys, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(KeyBytes(keys), _mm_set1_epi8(c)))) & KeyIndexes(keys);
}
#else
unsigned KeyIndexesOf(const KeyChars& keys, char c) {
  unsigned at = 0;
  for (int i = 0; i < keys.count; ++i)
    at |= (static_cast<char>(keys.bytes[static_cast<std::size_t>(i)]) == c ? 1u : 0u) << i;
  return at;
}
unsigned KeyIndexesAbove(const KeyChars& keys, char c) {
  unsigned at = 0;
  for (int i = 0; i < keys.count; ++i)
    at |= (static_cast<signed char>(keys.bytes[static_cast<std::size_t>(i)]) > static_cast<signed char>(c) ? 1u : 0u)
          << i;
  return at;
}
#endif

}  // namespace

std::optional<bool> SpecialNumberTaken(const KeyChars& keys, int count, const NumberPlaces& places, int number) {
  if (number < 0 || number >= 64) return false;  // never in the pool
  const int list = places.list[static_cast<std::size_t>(number)];
  if (list == NumberPlaces::kRepeated || !DigitKeySet(keys)) return std::nullopt;
  if (list == NumberPlaces::kInNoList) return false;
  // The pool's lists are not joined here: only the sizes of the lists before
  // the number's list count, worked out from the key lists' running sizes
  // and where the two inserted lists land.
  const int keyCount = keys.count;
  std::array<int, 11> before;  // before[i]: the size of the key lists [0, i)
  std::array<int, 11> reach;   // as TakeReach gives it
  reach.fill(1);
  int size = 0;
  int keyAt = -1;  // the key index of the number's list
  int found = 0;
  unsigned picked = 0;
  for (int i = 0; i < keyCount; ++i) {
    const int v = keys.Value(i + 1);
    reach[static_cast<std::size_t>(i + 1)] = v + 1;
    const int sign = places.digitSign[static_cast<std::size_t>(v)];
    const int l = places.digitList[static_cast<std::size_t>(v)];
    picked |= sign >= 0 ? 1u << sign : 0u;
    before[static_cast<std::size_t>(i)] = size;
    if (l == list) {
      keyAt = i;
      ++found;
    }
    size += places.listSize[static_cast<std::size_t>(l)];
  }
  before[static_cast<std::size_t>(keyCount)] = size;
  const InsertedSigns inserted = InsertedSignsOf(keys, picked);
  const int firstList = inserted.first >= 0 ? PoolList(inserted.first) : -1;
  const int secondList = inserted.second >= 0 ? PoolList(inserted.second) : -1;
  const int firstSize = firstList >= 0 ? places.listSize[static_cast<std::size_t>(firstList)] : 0;
  const int secondSize = secondList >= 0 ? places.listSize[static_cast<std::size_t>(secondList)] : 0;
  found += (firstList == list ? 1 : 0) + (secondList == list ? 1 : 0);
  if (found == 0) return false;
  if (found > 1) return std::nullopt;  // its list twice in the pool
  size += firstSize + secondSize;
  // The sizes before the number's list: the key lists before it and the
  // inserted lists that land before it.
  int sizeBefore = 0;
  const int a = inserted.a;
  const int b = inserted.b;
  if (secondList == list) {
    sizeBefore = firstList >= 0 && a < b ? before[static_cast<std::size_t>(b - 1)] + firstSize
                                         : before[static_cast<std::size_t>(b)];
  } else {
    int at = 0;  // the index of the number's list after the first insertion
    if (firstList == list) {
      at = a;
      sizeBefore = before[static_cast<std::size_t>(a)];
    } else {
      const bool moved = firstList >= 0 && a <= keyAt;
      at = keyAt + (moved ? 1 : 0);
      sizeBefore = before[static_cast<std::size_t>(keyAt)] + (moved ? firstSize : 0);
    }
    if (secondList >= 0 && b <= at) sizeBefore += secondSize;
  }
  return TakenAt(sizeBefore + places.place[static_cast<std::size_t>(number)], size, PoolTarget(count), reach);
}

std::optional<bool> SignListed(const KeyChars& keys, int count, const NumberPlaces& places, int sign) {
  // Keys that are not ten digits at most, each once, are left to the
  // choosing: a key that is no digit names a sign already picked.
  const std::optional<unsigned> digitSet = DigitKeySet(keys);
  if (!digitSet) return std::nullopt;
  if (sign < 0 || sign >= 12 || count <= 0) return false;
  const int keyCount = keys.count;
  // The signs picked are looked up for the set of key digits, and the keys
  // that pick the sign found by comparing all of them at once with each
  // digit that picks it: where the sign first shows goes either way, so it
  // is not looked for with a branch.
  const unsigned picked = places.signsOfDigits[*digitSet];
  unsigned picking = 0;
  for (unsigned digits = places.digitsOfSign[static_cast<std::size_t>(sign)]; digits != 0; digits &= digits - 1)
    picking |= KeyIndexesOf(keys, static_cast<char>('0' + std::countr_zero(digits)));
  const int keyAt = picking != 0 ? std::countr_zero(picking) : -1;  // the first key index that picks the sign
  if (!keys.complete) {
    // Leading keys that hold the sign decide: its first key is the same in
    // the complete keys, and an insertion at or before it (positions 2 and
    // 3 name where) always happens, since ten keys leave at least two signs
    // unpicked. Which signs are left unpicked needs every key, but when both
    // insertions and every later key land at or beyond the count, the sign
    // is not listed wherever it is.
    if (keyCount < 3) return std::nullopt;
    const int a = keys.Value(2);
    const int b = keys.Value(3);
    if (keyAt < 0) {
      if (keyCount >= count && a >= count && b >= count) return false;
      return std::nullopt;
    }
    int at = keyAt + (a <= keyAt ? 1 : 0);
    at += b <= at ? 1 : 0;
    return at < count;
  }
  const InsertedSigns inserted = InsertedSignsOf(keys, picked);
  int at = -1;
  if (keyAt >= 0) {
    at = FinalIndexOfKey(inserted, keyAt);
  } else if (inserted.first == sign) {
    at = FinalIndexOfFirst(inserted);
  } else if (inserted.second == sign) {
    at = inserted.b;
  } else {
    return false;
  }
  // The order holds at most twelve signs (ten keys and two inserted), and
  // ChooseSigns lists the first `count` of them.
  return at < count;
}

std::optional<bool> HeadListed(const KeyChars& keys, int count, int head) {
  // ChooseHeads lists the key digits below 5 from the second key on, in
  // order, until it has `wanted` of them (keys past the count list blanks,
  // which are no head): the head is listed when it is such a key with fewer
  // than `wanted` of them before it. Counts below 1 stop otherwise; the
  // choosing decides them.
  if (count < 1) return std::nullopt;
  const std::optional<unsigned> digitSet = DigitKeySet(keys);
  if (!digitSet) return std::nullopt;
  if (head < '0' || head > '4') return false;  // never a listed key
  const int wanted = count >= 4 ? 4 : count;
  const unsigned listable = KeyIndexes(keys) & ~1u;  // from the second key on
  const unsigned heads = listable & ~KeyIndexesAbove(keys, '4');
  const unsigned at = KeyIndexesOf(keys, static_cast<char>(head)) & listable;
  if (at != 0) return std::popcount(heads & (at - 1)) < wanted;  // the digit is a key once
  if (((*digitSet >> (head - '0')) & 1u) != 0) return false;      // the first key, which is never listed
  // Not among these keys: missed once `wanted` heads are listed from them,
  // or when they are all the keys there are.
  if (std::popcount(heads) >= wanted || keys.complete) return false;
  return std::nullopt;
}

std::optional<bool> ColourListed(const KeyChars& keys, int count, int wave) {
  // ChooseColours reads the keys from the second to the eleventh (past the
  // count a key reads 0, green) and lists each colour where it first shows,
  // until it has `count`: a colour is listed when fewer than `count` others
  // show before it.
  if (count < 1 || !DigitKeySet(keys)) return std::nullopt;
  if (wave < 0 || wave > 2) return false;
  const unsigned known = KeyIndexes(keys) & ~1u;
  const auto above = [&](char c) { return KeyIndexesAbove(keys, c) & known; };
  std::array<unsigned, 3> shows{};  // by Wave: the key indexes of each colour
  shows[static_cast<std::size_t>(Wave::Red)] = above('5');
  shows[static_cast<std::size_t>(Wave::Blue)] = above('2') & ~above('5');
  shows[static_cast<std::size_t>(Wave::Green)] = known & ~above('2');
  if (keys.complete) shows[static_cast<std::size_t>(Wave::Green)] |= 0x7FEu & ~KeyIndexes(keys);  // the keys past the count
  const unsigned at = shows[static_cast<std::size_t>(wave)];
  if (at != 0) {
    const unsigned before = (at & (0u - at)) - 1u;  // the indexes before its first
    int others = 0;
    for (unsigned show : shows) others += (show & before) != 0 ? 1 : 0;
    return others < count;
  }
  int colours = 0;
  for (unsigned show : shows) colours += show != 0 ? 1 : 0;
  if (colours >= count || keys.complete) return false;
  return std::nullopt;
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
      if (actual.size() != 2 || !IsAsciiDigit(actual[0]) || !IsAsciiDigit(actual[1])) return item;
      item.code = (actual[0] - '0') * 10 + (actual[1] - '0');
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

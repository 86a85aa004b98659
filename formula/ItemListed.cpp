#include "formula/ItemListed.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/PredictionPool.h"

namespace stellix {

using prediction_pool::PoolList;
using prediction_pool::PoolListSize;
using prediction_pool::PoolTarget;
using prediction_pool::SignOfKeyValue;

namespace {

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

}  // namespace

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
  // The pool needs every key: leading keys alone are left to the choosing.
  if (list == NumberPlaces::kRepeated || !keys.complete || !DigitKeySet(keys)) return std::nullopt;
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
  if (((*digitSet >> (head - '0')) & 1u) != 0) return false;     // the first key, which is never listed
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
  if (keys.complete)
    shows[static_cast<std::size_t>(Wave::Green)] |= 0x7FEu & ~KeyIndexes(keys);  // the keys past the count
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

}  // namespace stellix

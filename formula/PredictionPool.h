#pragma once
// The rules the choosing of a prediction's items and the hit decisions that
// follow it without choosing (formula/ItemListed.h) must read alike: which
// sign a key value picks and what the special numbers' pool is made of.

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "attributes/NumberAttributeTable.h"

namespace stellix::prediction_pool {

// The sign a key position of value v picks: the grid column v + 1 places
// after the cursor, wrapping after 12.
inline int SignOfKeyValue(const NumberAttributeTable& table, int v) {
  int column = table.zodiacCursor + v + 1;
  if (column > 12) column -= 12;
  return column >= 1 && column <= 12 ? table.signIndexOfColumn[static_cast<std::size_t>(column)] : -1;
}

// The pool of the special numbers is the zodiac lists of the sign order
// joined; a sign that is not one of 鼠 .. 狗 takes the list of 猪.
constexpr std::size_t kListSize = std::tuple_size_v<std::decay_t<decltype(NumberAttributeTable{}.zodiacNumbers[0])>>;
inline int PoolList(int sign) { return sign < 0 || sign > 10 ? 11 : sign; }
inline int PoolListSize(const NumberAttributeTable& table, int list) {
  return std::min<int>(table.zodiacNumberCount[static_cast<std::size_t>(list)], static_cast<int>(kListSize));
}

// Numbers are taken until 49 - count are left. A count above 49 takes the
// whole pool; a pool already at or below its target (a count below 0, a
// table never built) takes nothing. Worked out in 64 bits: 49 - count
// overflows an int for the lowest counts.
inline long long PoolTarget(int count) { return std::max(0LL, 49LL - count); }

}  // namespace stellix::prediction_pool

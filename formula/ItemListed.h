#pragma once
// Whether one item is among a prediction's items, decided without choosing
// them: where a special number sits in the pool and is taken, where a sign
// lands in the sign order, which key digits are heads or colours. Each gives
// exactly what ChoosePredictionItems and ItemsHit would (tests hold them to
// it), or nothing where it cannot tell; the caller then chooses. A compiled
// formula's verification asks these first, since most candidates are decided
// here for a fraction of the choosing's work.

#include <array>
#include <cstdint>
#include <optional>

#include "attributes/NumberAttributeTable.h"
#include "formula/PredictionItems.h"

namespace stellix {

// Where each number 0..63 sits in the pool lists of a table (the zodiac
// lists, cut as the choosing cuts them): its list and its place in it, when
// it occurs exactly once in all the lists. Built once per table and kept by
// the caller.
struct NumberPlaces {
  static constexpr std::int8_t kInNoList = -1;
  static constexpr std::int8_t kRepeated = -2;
  std::array<std::int8_t, 64> list{};
  std::array<std::uint8_t, 64> place{};
  // The sizes of the lists as cut, and the sign each key digit picks for
  // the sign order (-1 for a grid cell holding no sign name).
  std::array<std::uint8_t, 12> listSize{};
  std::array<std::int8_t, 10> digitSign{};
  std::array<std::uint16_t, 10> digitSignBit{};  // bit digitSign, none for -1
  std::array<std::uint8_t, 10> digitList{};      // the pool list of digitSign
  // The signs a set of key digits picks (bit d of the index for the digit
  // d), and the digits that pick each sign: the sign order's picks looked
  // up for all the keys at once.
  std::array<std::uint16_t, 1024> signsOfDigits{};
  std::array<std::uint16_t, 12> digitsOfSign{};

  NumberPlaces() { list.fill(kInNoList); }
  explicit NumberPlaces(const NumberAttributeTable& table);
};

// Whether the special number `number` is among the items ChoosePredictionItems
// would choose for these keys and count, decided by following the number's
// place in the pool through the takes instead of building the pool. Nothing
// when the pool would hold the number more than once, for leading keys
// (keys.complete false) and for keys that are not digits each once (then the
// choosing itself decides).
std::optional<bool> SpecialNumberTaken(const KeyChars& keys, int count, const NumberPlaces& places, int number);

// Whether the zodiac sign `sign` (an index into kZodiacNames) is among the
// items ChoosePredictionItems would choose for these keys and count,
// decided from where the sign lands in the sign order without building it.
// Nothing for keys that are not digits each once, and for leading keys
// (keys.complete false) that do not hold the sign.
std::optional<bool> SignListed(const KeyChars& keys, int count, const NumberPlaces& places, int sign);

// Whether the head `head` (the byte of its one-character text) is among the
// items ChoosePredictionItems would choose for these keys and count,
// decided from the key digits below 5 without choosing. Nothing for keys
// that are not all digits, counts below 1, and leading keys (keys.complete
// false) that hold neither the head nor enough heads before it.
std::optional<bool> HeadListed(const KeyChars& keys, int count, int head);

// Whether the colour `wave` (a Wave's value) is among the items
// ChoosePredictionItems would choose for these keys and count, decided from
// where each colour first shows among the keys. Nothing for keys that are
// not all digits, counts below 1, and leading keys that do not show the
// colour before `count` others.
std::optional<bool> ColourListed(const KeyChars& keys, int count, int wave);

}  // namespace stellix

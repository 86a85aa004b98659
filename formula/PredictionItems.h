#pragma once
// What a prediction is made of, before it becomes a text: the key characters
// a formula's value mixes into, the items chosen from them for a kind and a
// count, the prediction text written from the items, and the hit test on the
// items. PredictFromDraw writes the text; a compiled formula's verification
// tests the items directly and writes the text only where it is shown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "attributes/NumberAttributeTable.h"
#include "domain/PredictKind.h"
#include "domain/Wave.h"

namespace stellix {

// The key characters: the distinct bytes of the mixing text in order of
// first occurrence. Position i (1-based) beyond the end reads as the empty
// text, whose value is 0.
struct KeyChars {
  std::array<unsigned char, 256> bytes;
  std::array<std::uint64_t, 4> seen{};
  int count = 0;
  // False when only the leading characters are known (a compiled formula's
  // keys from its value alone): positions up to count are right, and more
  // may follow.
  bool complete = true;

  // Bytes removed from the mixing text: . e E - + * / and the comma.
  static bool Removed(unsigned char c);
  void Add(std::string_view text);
  // The same for a text known to hold only digits and removed bytes; stops
  // as soon as all ten digits are in.
  void AddDigits(std::string_view text) {
    for (char ch : text) {
      if (HasAllDigits()) return;
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c >= '0' && c <= '9') AddDigit(c);
    }
  }
  // One digit character ('0'..'9') of such a text.
  void AddDigit(unsigned char c) {
    const std::uint64_t bit = 1ULL << (c & 63);
    std::uint64_t& digits = seen['0' >> 6];
    if (digits & bit) return;
    digits |= bit;
    bytes[static_cast<std::size_t>(count++)] = c;
  }
  bool HasAllDigits() const {
    constexpr std::uint64_t kAllDigits = 0x3FFULL << ('0' & 63);
    return (seen['0' >> 6] & kAllDigits) == kAllDigits;
  }
  bool Has(int position) const { return position >= 1 && position <= count; }
  // The number reading of the one-character text at a position.
  int Value(int position) const;
};

// The items of one prediction, for its kind. A few hundred bytes; building
// them allocates nothing. Only the members of its kind are meaningful, and
// the lists only up to their count.
struct PredictionItems {
  PredictKind kind = PredictKind::Numbers;
  int count = 0;  // items listed (signs, heads, colours)
  // Zodiac: sign indexes into kZodiacNames, -1 for a grid cell holding no
  // sign name (an empty item).
  std::array<std::int8_t, 12> signs{};
  // Head: the key byte of each item, -1 for an empty item.
  std::array<std::int16_t, 10> heads{};
  // Tail: how many items read each digit 0..9.
  std::array<int, 10> tails{};
  // Colour: the waves in listing order.
  std::array<Wave, 3> waves{};
  // Special numbers: the numbers taken once (bit n), and how many further
  // times each was taken (only with repeated signs).
  std::uint64_t chosen = 0;
  bool repeated = false;
  std::array<std::uint8_t, 64> again{};
  // The furthest key position the choosing read (every position for the
  // special numbers and the zodiac): leading keys that reach it chose the
  // same items as the complete keys.
  int furthestKey = 0;
};

// Chooses the items of a prediction from its key characters. stopOnceTaken,
// when it is a number (special numbers only), ends the choosing as soon as
// that number is taken: the items then hold it but may lack later ones, which
// is enough for the hit test of that number and for nothing else.
void ChoosePredictionItems(const KeyChars& keys, PredictKind kind, int count, const NumberAttributeTable& table,
                           PredictionItems& items, int stopOnceTaken = -1);

// Appends the prediction text: every item followed by one blank.
void AppendPredictionText(const PredictionItems& items, std::string& out);

// The actual value of a draw for a kind, read as one item of that kind:
// the empty value (never a hit), one whole item (two digits, a sign, one
// byte, a wave name) with its code, or a text of another shape.
struct ActualItem {
  enum class Shape : std::uint8_t { Empty, Item, Other };
  Shape shape = Shape::Other;
  // The special number 0..99, the sign's index into kZodiacNames, the byte
  // (head, tail), or the wave.
  int code = 0;
};
ActualItem ActualItemOf(PredictKind kind, std::string_view actual);

// Whether the actual value occurs in the prediction's text, decided on the
// items when the actual value has the shape of one item of the kind: such a
// text can only occur in the prediction as a whole item. Nothing when the
// actual value has another shape; the caller then tests the text
// (PredictionHits).
std::optional<bool> ItemsHit(const PredictionItems& items, const ActualItem& actual);
inline std::optional<bool> ItemsHit(const PredictionItems& items, std::string_view actual) {
  return ItemsHit(items, ActualItemOf(items.kind, actual));
}

}  // namespace stellix

#pragma once
// PredictFromDraw: turns a formula and the draw text of one draw into the
// prediction for the draw that follows it, against one attribute table.

#include <cstdint>
#include <string>
#include <string_view>

#include "attributes/NumberAttributeTable.h"
#include "domain/PredictKind.h"

namespace stellix {

// formula: letters A..G (either case) stand for the seven two-digit numbers
// of drawText (14 characters: 平1..平6 then 特码). Returns the chosen items,
// each followed by one blank.
std::string PredictFromDraw(std::string_view formula, std::string_view drawText, int count, std::string_view kindText,
                            const NumberAttributeTable& table);

// The same, writing into out (cleared first). Allocates nothing once out
// and the calling thread's scratch space have grown to their working size.
void PredictFromDraw(std::string_view formula, std::string_view drawText, int count, PredictKind kind,
                     const NumberAttributeTable& table, std::string& out);

// The formula with the draw's two-digit numbers in place of its letters
// A..G (either case): the text whose value PredictFromDraw mixes into its
// key digits, as "A3B*2-C" on the draw 01 02 03 ... reads "01302*2-03".
std::string FormulaWithDrawNumbers(std::string_view formula, std::string_view drawText);

// The draw number a letter of a formula stands for: 0..6 for A..G (either
// case), -1 for any other character.
constexpr int FormulaLetterIndex(char c) {
  if (c >= 'A' && c <= 'G') return c - 'A';
  if (c >= 'a' && c <= 'g') return c - 'a';
  return -1;
}

// Whether the actual value of the following draw occurs in a prediction: a
// plain substring test (items are each followed by a blank, so it cannot
// match across two items). An empty actual value, a draw that has no special
// number, is never a hit, although the empty text occurs in every text.
bool PredictionHits(std::string_view prediction, std::string_view actual);

}  // namespace stellix

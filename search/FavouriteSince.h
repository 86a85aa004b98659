#pragma once
// A favourite proving itself: its accuracy on the draws that came after it
// was saved (the newest period held then), beside the chance level and
// p-value of predictions of the same sizes over those draws. The formula was
// chosen without them, so this is the one truly out-of-sample figure a
// player can gather.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/StoredRecords.h"
#include "search/ChanceTally.h"

namespace stellix {

// How many of the rows (row 0 the newest) are newer than `period`: the rows
// before the first whose period is not later. Periods compare as numbers
// (a longer text of digits is the later one); 0 for an empty period.
std::size_t DrawsAfterPeriod(const DrawRows& draws, std::string_view period);

// The favourite's figures over the draws after its saving period, each
// predicted from the draw before it with the favourite's kind and count;
// nothing when its saving period is unknown or its count is no number.
std::optional<ChanceFigures> FiguresSinceSaving(const FavouriteFormula& favourite, const DrawRows& draws,
                                                const NumberAttributeTable& table);

// "收藏后：对 7 期，错 9 期，43.8%，机会 40.8%，p 0.41"; "收藏后：还没有新开奖"
// with no draw after it; "" when nothing is known.
std::string FavouriteSinceText(const std::optional<ChanceFigures>& figures);

}  // namespace stellix

#pragma once
// Plan texts: a plan is five formulas held as one text,
// "|" F1 "|" F2 "|" F3 "|" F4 "|" F5. The field number fixes each formula's
// role (what it predicts, how many items, and how the actual value is read
// from the special number of the predicted draw).
//
// How a list of plan texts is kept in a kind's plan list row ("#" after
// each) is the database's business: Database::LoadPlanList / StorePlanList.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formula/PredictFromDraw.h"

namespace stellix {

// The role of one field of a plan text.
struct PlanSlot {
  PredictKind kind;
  int count;  // items the prediction offers
};

// Fields 1..5 as slots 0..4: 20 special numbers, 5 zodiacs, 2 heads,
// 4 tails, 2 colour waves.
inline constexpr std::array<PlanSlot, 5> kPlanSlots = {{
    {PredictKind::Numbers, 20},
    {PredictKind::Zodiac, 5},
    {PredictKind::Head, 2},
    {PredictKind::Tail, 4},
    {PredictKind::Colour, 2},
}};

using PlanFormulas = std::array<std::string, 5>;

// The five formulas of a plan text: split at "|", fields 1..5. A text that
// splits into fewer than six fields is no plan (nothing); exactly five
// fields can only come from a hand-edited database and is refused too. More
// than six fields (a formula holding "|") still use fields 1..5.
std::optional<PlanFormulas> ParsePlanText(std::string_view planText);

// "|" F1 "|" F2 "|" F3 "|" F4 "|" F5.
std::string BuildPlanText(const PlanFormulas& formulas);

// The name a plan item shows: "方案" + its 1-based position ("方案3").
std::string PlanName(std::size_t position);
// The name of an item a running plan search adds, until the search ends.
inline constexpr std::string_view kUnnumberedPlanName = "方案";

}  // namespace stellix

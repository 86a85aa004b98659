#include "plans/PlanVerification.h"

#include <algorithm>

#include "text/TextCut.h"
#include "text/Utf8Characters.h"
#include "text/NumberText.h"
#include "plans/PlanText.h"
#include "search/ChanceLevel.h"
#include "search/FormulaVerification.h"

namespace stellix {
namespace {

// The chart title spread over columns 2..6 of the prediction row.
constexpr std::array<std::string_view, 5> kTitlePieces = {"Stel", "lix", "泄", "漏", "图"};

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The hidden column of the prediction row: "|" P1 ... "|" P5 predicted from
// the newest draw's text.
std::string Predictions(const PlanFormulas& formulas, std::string_view drawText, const NumberAttributeTable& table) {
  std::string column;
  std::string prediction;
  for (std::size_t k = 0; k < formulas.size(); ++k) {
    const PlanSlot slot = kPlanSlots[k];
    PredictFromDraw(formulas[k], drawText, slot.count, slot.kind, table, prediction);
    column += '|';
    column += prediction;
  }
  return column;
}

VerificationRow PredictionRow() {
  VerificationRow row;
  row[0].text = "等待开奖...";
  row[1] = {"未开..", kPredictionRowText, kPredictionRowBack};
  for (std::size_t i = 0; i < kTitlePieces.size(); ++i)
    row[i + 2] = {std::string(kTitlePieces[i]), kPredictionRowText, kPredictionRowBack};
  return row;
}

}  // namespace

std::size_t VerifiedPairCount(int periods, std::size_t draws) {
  // Pairs r = 1..P-1 need draw r + 1 to exist.
  const long long wanted = static_cast<long long>(periods) - 1;
  const long long existing = draws == 0 ? 0 : static_cast<long long>(draws) - 1;
  return static_cast<std::size_t>(std::clamp(wanted, 0LL, existing));
}

RgbColour RgbFromGridColour(std::uint32_t bbggrr) {
  return {static_cast<std::uint8_t>(bbggrr & 0xFF), static_cast<std::uint8_t>((bbggrr >> 8) & 0xFF),
          static_cast<std::uint8_t>((bbggrr >> 16) & 0xFF)};
}

std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const NumberAttributeTable& table,
                                           std::string_view planText, int periods) {
  const std::optional<PlanFormulas> formulas = ParsePlanText(planText);
  if (!formulas) return std::nullopt;

  PlanVerification result;
  result.draws = draws ? draws : std::make_shared<const DrawRows>();
  const DrawRows& rows = *result.draws;
  const std::size_t verified = VerifiedPairCount(periods, rows.size());

  result.rows.reserve(verified + 1);
  result.rows.push_back(PredictionRow());
  if (!rows.empty()) result.rows.back()[kPredictionsColumn].text = Predictions(*formulas, rows[0].DrawText(), table);

  for (std::size_t r = 0; r < verified; ++r) {
    const DrawRecord& draw = rows[r];
    VerificationRow row;
    row[0].text = draw.period;
    row[1].text = WithoutBlanks(draw.cells[6]);
    // Background 0 marks a cell the feed left empty: default colours then.
    if (draw.backgrounds[6] != 0) row[1].textColour = RgbFromGridColour(draw.backgrounds[6]);
    result.rows.push_back(std::move(row));
  }
  // Grid row r + 1 shows pair r: draw r - 1 predicted from draw r. Its
  // hidden column collects "|" P1 ... "|" P5, one slot after the other.
  std::string prediction;
  // Each verified row's prediction covers the union of its five fields'
  // numbers; the row is a hit when any field hits.
  std::vector<NumberSet> covered(verified + 1, 0);
  std::vector<char> anyHit(verified + 1, 0);
  for (std::size_t k = 0; k < formulas->size(); ++k) {
    const PlanSlot slot = kPlanSlots[k];
    PredictPeriodPairs(
        (*formulas)[k], rows, verified, table, slot.kind, slot.count, prediction,
        [&](std::size_t r, std::string_view, bool hit) {
          VerificationRow& row = result.rows[r];
          row[kPredictionsColumn].text += '|';
          row[kPredictionsColumn].text += prediction;
          row[k + 2] = {std::string(hit ? kHitMark : kMissMark), hit ? kHitColour : kMissColour, std::nullopt};
          covered[r] |= CoveredNumberSet(prediction, rows[r - 1], slot.kind);
          anyHit[r] = anyHit[r] || hit;
          return true;
        });
  }
  ChanceTally chance;
  for (std::size_t r = verified; r >= 1; --r) chance.Add(anyHit[r] != 0, CountNumbers(covered[r]));
  result.chance = chance.Figures();
  return result;
}

std::optional<PlanVerification> VerifyPlan(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                           std::string_view planText, int periods) {
  static const NumberAttributeTable kUnbuilt;
  return VerifyPlan(draws, table ? *table : kUnbuilt, planText, periods);
}

}  // namespace stellix

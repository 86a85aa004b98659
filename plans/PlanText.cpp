/*
 * Converts between a plan text and its five formulas: building puts a "|" before each formula, and
 * parsing splits at "|" and skips field 0.
 */
#include "plans/PlanText.h"

#include "text/TextCut.h"

namespace stellix {

std::optional<PlanFormulas> ParsePlanText(std::string_view planText) {
  const std::vector<std::string> fields = SplitPieces(planText, "|");
  // Six fields are needed because the loop below reads fields 1..5; "|a|b|c|d|e" splits into
  // exactly six.
  if (fields.size() < 6) return std::nullopt;
  PlanFormulas formulas;
  for (std::size_t k = 0; k < formulas.size(); ++k) formulas[k] = fields[k + 1];
  return formulas;
}

std::string BuildPlanText(const PlanFormulas& formulas) {
  std::string text;
  for (const std::string& formula : formulas) {
    text += '|';
    text += formula;
  }
  return text;
}

std::string PlanName(std::size_t position) { return std::string(kUnnumberedPlanName) + std::to_string(position); }

}  // namespace stellix

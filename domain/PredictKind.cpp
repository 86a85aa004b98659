/*
 * Looks kinds up by name in kPredictKindNames; the first match wins.
 */
#include "domain/PredictKind.h"

namespace stellix {

PredictKind PredictKindFromText(std::string_view kindText) {
  for (const PredictKindNames& names : kPredictKindNames)
    if (!names.kindText.empty() && names.kindText == kindText) return names.kind;
  // Numbers has the empty kind text, which the loop never matches, so numbers comes only from this
  // fallback.
  return PredictKind::Numbers;
}

std::optional<PredictKind> PredictKindFromCommandName(std::string_view name) {
  for (const PredictKindNames& names : kPredictKindNames)
    if (names.commandName == name) return names.kind;
  return std::nullopt;
}

}  // namespace stellix

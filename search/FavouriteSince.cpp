#include "search/FavouriteSince.h"

#include <cstdio>

#include "search/FavouriteRecall.h"
#include "search/ChanceLevel.h"
#include "search/FormulaVerification.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

// a < b as periods: by length first, so "2026001" follows "2025134" and a
// period of more digits follows one of fewer.
bool EarlierPeriod(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::size_t DrawsAfterPeriod(const DrawRows& draws, std::string_view period) {
  if (period.empty()) return 0;
  std::size_t newer = 0;
  while (newer < draws.size() && EarlierPeriod(period, draws[newer].period)) ++newer;
  return newer;
}

std::optional<ChanceFigures> FiguresSinceSaving(const FavouriteFormula& favourite, const DrawRows& draws,
                                                const NumberAttributeTable& table) {
  if (favourite.savedPeriod.empty()) return std::nullopt;
  const int count = ReadWholeNumber(favourite.count);
  if (count <= 0) return std::nullopt;
  // Each draw after the saving is predicted from the draw before it, which
  // the grid must hold: the newest `after` draws, at most all but the oldest.
  std::size_t pairs = DrawsAfterPeriod(draws, favourite.savedPeriod);
  if (pairs >= draws.size()) pairs = draws.empty() ? 0 : draws.size() - 1;
  const PredictKind kind = SearchKindOfCategory(favourite.category);
  ChanceTally tally;
  std::string prediction;
  PredictPeriodPairs(favourite.formula, draws, pairs, table, kind, count, prediction,
                     [&](std::size_t r, std::string_view, bool hit) {
                       tally.Add(hit, CoveredNumbers(prediction, draws[r - 1], kind));
                       return true;
                     });
  return tally.Figures();
}

std::string FavouriteSinceText(const std::optional<ChanceFigures>& figures) {
  if (!figures) return {};
  if (figures->periods == 0 || !figures->chance) return "收藏后：还没有新开奖";
  char text[160];
  std::snprintf(text, sizeof text, "收藏后：对 %d 期，错 %d 期，%.1f%%，机会 %.1f%%，p %s", figures->hits,
                figures->periods - figures->hits, 100.0 * figures->hits / figures->periods, *figures->chance,
                ShortPValueText(figures->pValue).c_str());
  return text;
}

}  // namespace stellix

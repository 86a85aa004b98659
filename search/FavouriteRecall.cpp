/*
 * Turns a clicked favourite into search settings: RecallFavourite maps its category to a kind and
 * yields nothing when too few draws are held, and ApplyRecall writes that kind and its stored
 * count text into the settings; the formula itself is not written there.
 */
#include "search/FavouriteRecall.h"

#include "domain/DrawRecord.h"

namespace stellix {

namespace {
// The recall needs the grid to hold at least 28 rows: its header and 27 draws.
constexpr std::size_t kLeastDrawsForRecall = kLeastDrawsForAnalysis;
}  // namespace

PredictKind SearchKindOfCategory(std::string_view category) {
  for (PredictKind kind : {PredictKind::Numbers, PredictKind::Zodiac, PredictKind::Head, PredictKind::Tail}) {
    if (category == SearchKindCategory(kind)) return kind;
  }
  return PredictKind::Colour;
}

std::optional<FavouriteRecall> RecallFavourite(const FavouriteFormula& favourite, std::size_t draws) {
  if (draws < kLeastDrawsForRecall) return std::nullopt;
  return FavouriteRecall{SearchKindOfCategory(favourite.category), favourite.count, favourite.formula};
}

void ApplyRecall(const FavouriteRecall& recall, SearchSettings& settings) {
  settings.SelectKind(recall.kind);
  settings.SetReferenceCount(recall.kind, recall.referenceCountText);
}

}  // namespace stellix

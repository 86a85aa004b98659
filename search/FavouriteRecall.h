#pragma once
// Recalling a favourite formula: what a click on a stored favourite sets
// before the history view is rebuilt — the search kind of its category, the
// reference count text of that kind and the formula (公式编辑框).

#include <cstddef>
#include <optional>
#include <string>

#include "domain/PredictKind.h"
#include "search/SearchSettings.h"
#include "domain/StoredRecords.h"

namespace stellix {

// "搜索特码", "搜索生肖", "搜特码头号", "搜特码尾号" name their kinds; any other
// category recalls the colour kind.
PredictKind SearchKindOfCategory(std::string_view category);

struct FavouriteRecall {
  PredictKind kind = PredictKind::Numbers;
  std::string referenceCountText;  // the kind's reference count, as stored
  std::string formula;             // written into 公式编辑框
};

// Nothing when fewer than 27 draws are loaded: the recall is then ignored.
std::optional<FavouriteRecall> RecallFavourite(const FavouriteFormula& favourite, std::size_t draws);

// Selects the recalled kind and writes its reference count.
void ApplyRecall(const FavouriteRecall& recall, SearchSettings& settings);

}  // namespace stellix

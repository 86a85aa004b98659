/*
 * Mirrors one kind's favourites table in memory. BeginKind empties the list and marks it not
 * ready, and LoadKind fills it once for the awaited kind. After that, Added, Deleted and
 * PeriodsFilled repeat each change made to that table, so Listed matches what a fresh read would
 * give.
 */
#include "search/FavouriteList.h"

#include <algorithm>
#include <utility>

namespace stellix {

void FavouriteList::BeginKind(std::string kind) {
  kind_ = std::move(kind);
  ready_ = false;
  favourites_.clear();
}

bool FavouriteList::LoadKind(const std::string& kind, std::vector<FavouriteFormula> favourites) {
  // A load for another kind, or a second load, is refused, so changes mirrored since the first
  // load are not overwritten.
  if (kind != kind_ || ready_) return false;
  favourites_ = std::move(favourites);
  ready_ = true;
  return true;
}

std::vector<FavouriteFormula> FavouriteList::Listed(std::optional<std::string_view> category) const {
  std::vector<FavouriteFormula> listed;
  for (const FavouriteFormula& favourite : favourites_) {
    if (!category || favourite.category == *category) listed.push_back(favourite);
  }
  return listed;
}

void FavouriteList::Added(const std::string& kind, FavouriteFormula favourite) {
  // The table's reading skips such a row, so the list does too.
  if (!ready_ || kind != kind_ || !ListedAsFavourite(favourite.formula)) return;
  favourites_.push_back(std::move(favourite));
}

void FavouriteList::Deleted(std::string_view formula) {
  // The table deletes the first row of the formula in record order.
  const auto first = std::find_if(favourites_.begin(), favourites_.end(), [formula](const FavouriteFormula& favourite) {
    return favourite.formula == formula;
  });
  // Only the first match is removed; later favourites with the same formula stay listed.
  if (first != favourites_.end()) favourites_.erase(first);
}

void FavouriteList::PeriodsFilled(const std::string& kind, const std::string& newestPeriod) {
  if (!ready_ || kind != kind_) return;
  for (FavouriteFormula& favourite : favourites_) {
    // Saving periods that are already known are kept.
    if (favourite.savedPeriod.empty()) favourite.savedPeriod = newestPeriod;
  }
}

bool FavouriteList::LacksPeriods() const {
  return std::any_of(favourites_.begin(), favourites_.end(),
                     [](const FavouriteFormula& favourite) { return favourite.savedPeriod.empty(); });
}

}  // namespace stellix

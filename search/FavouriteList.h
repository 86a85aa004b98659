#pragma once
// The favourites of one lottery kind as the favourites page lists them: what
// the kind's table held when it was read at the kind switch, kept in step
// with every favourite stored into or deleted from that table since.
//
// The list knows its kind. Between a kind switch (BeginKind) and the arrival
// of the kind's favourites (LoadKind) it is empty and not Ready, so nothing
// can be deleted from it; a favourite stored for another kind never shows in
// it. Window thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/StoredRecords.h"

namespace stellix {

class FavouriteList {
 public:
  void BeginKind(std::string kind);
  // The favourites read from `kind`'s table, in record order; ignored (false)
  // unless the list waits for that kind.
  bool LoadKind(const std::string& kind, std::vector<FavouriteFormula> favourites);
  const std::string& Kind() const { return kind_; }
  bool Ready() const { return ready_; }

  // The favourites of one category (every one when none is given), in
  // record order.
  std::vector<FavouriteFormula> Listed(std::optional<std::string_view> category = std::nullopt) const;
  // A favourite was added to `kind`'s table: it is listed last when this is
  // that kind's list.
  void Added(const std::string& kind, FavouriteFormula favourite);
  // The first favourite of `formula` was deleted from this list's table.
  void Deleted(std::string_view formula);
  // The kind's favourites without a known saving period were given
  // `newestPeriod` in its table (Database::FillFavouritePeriods).
  void PeriodsFilled(const std::string& kind, const std::string& newestPeriod);
  // Whether some favourite's saving period is not known yet.
  bool LacksPeriods() const;

 private:
  std::string kind_;
  bool ready_ = false;
  std::vector<FavouriteFormula> favourites_;
};

}  // namespace stellix

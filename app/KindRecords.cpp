/*
 * Reads a kind's plan list and favourites from the database, keeping empty lists under the kind's
 * text when there is none.
 */
#include "app/KindRecords.h"

namespace stellix {

KindRecords ReadKindRecords(Database* database, const std::string& kindText) {
  KindRecords records;
  records.kindText = kindText;
  if (database == nullptr) return records;
  records.plans = database->LoadPlanList(kindText);
  records.favourites = database->ListFavourites(kindText);
  return records;
}

}  // namespace stellix

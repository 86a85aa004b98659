#pragma once
// The stored lists that follow a kind switch at once: the kind's plan list
// and its favourites, read from the kind's own table. The window reads them
// on a worker the moment the kind changes, independently of the draw load,
// which may take minutes on a slow server.

#include <string>
#include <vector>

#include "domain/StoredRecords.h"
#include "storage/Database.h"

namespace stellix {

struct KindRecords {
  std::string kindText;  // the kind they were read for
  std::vector<std::string> plans;
  std::vector<FavouriteFormula> favourites;
};

// `database` may be null: the lists are then empty.
KindRecords ReadKindRecords(Database* database, const std::string& kindText);

}  // namespace stellix

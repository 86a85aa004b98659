#pragma once
// Lays a kind's stored corrections over the draw history, the one way every
// caller does it: the load after the draws arrive, the draw page after the
// correction window closes, the command line after reading a draw file.
// Corrections that cannot be read change no row, and the result says why.

#include <cstddef>
#include <string>

#include "draws/DrawHistory.h"
#include "storage/Database.h"

namespace stellix {

struct CorrectionsLaid {
  std::size_t count = 0;  // corrections read (each laid over its row, if any)
  std::string failure;    // "" when they were read: "无法读取K的修正记录：…" (the database's words)
  bool ok() const { return failure.empty(); }
};

CorrectionsLaid LayStoredCorrections(DrawHistory& history, Database& database, const std::string& kindText);

}  // namespace stellix

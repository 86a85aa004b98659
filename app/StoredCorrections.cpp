/*
 * Reads a kind's corrections and applies them only when the whole read succeeds; the count is
 * corrections read, not rows changed.
 */
#include "app/StoredCorrections.h"

namespace stellix {

CorrectionsLaid LayStoredCorrections(DrawHistory& history, Database& database, const std::string& kindText) {
  CorrectionsLaid laid;
  const Database::CorrectionsRead read = database.ReadCorrections(kindText);
  if (!read.ok()) {
    // No row changes: none is half corrected.
    laid.failure = "无法读取" + kindText + "的修正记录：" + read.error;
    return laid;
  }
  laid.count = read.corrections.size();
  history.ApplyCorrections(read.corrections);
  return laid;
}

}  // namespace stellix

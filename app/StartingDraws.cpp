/*
 * Finds the shipped Hong Kong draw file relative to the executable and, only for a folder without
 * a Hong Kong file, checks it and merges it in through the draw store.
 */
#include "app/StartingDraws.h"

#include <unistd.h>

#include "draws/DrawFile.h"
#include "draws/DrawStore.h"

namespace stellix {

std::filesystem::path FindStartingDraws(const std::filesystem::path& executable) {
  // For /usr/bin/stellix this gives /usr/share/stellix/hk-draws.csv.
  const std::filesystem::path file = executable.parent_path().parent_path() / "share" / "stellix" / "hk-draws.csv";
  return access(file.c_str(), R_OK) == 0 ? file : std::filesystem::path();
}

std::string SeedDataFolder(const std::filesystem::path& folder, const std::filesystem::path& startingFile) {
  if (startingFile.empty()) return {};
  DrawStore store(folder, LotteryKind::HongKong);
  std::error_code error;
  // When existence cannot be told, nothing is seeded and no failure is returned.
  if (std::filesystem::exists(store.File(), error) || error) return {};
  const DrawFileCheck starting = CheckDrawFile(startingFile);
  if (!starting.ok()) {
    return startingFile.string() + ": " +
           (!starting.refusal.empty() ? starting.refusal
                                      : (starting.errors.empty() ? std::string() : starting.errors.front()));
  }
  const StoreWrite written = store.Merge(starting.draws, BackupWhen::AlteredPeriods);
  return written.failure;
}

}  // namespace stellix

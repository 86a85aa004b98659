#pragma once
// Brings a kind's draw file up to date from its public source: reads what the
// file holds (no file: the whole history), asks the source for the draws from
// a little before its newest one (so a wrong recent draw is corrected), and
// merges them through the draw store. A read that failed anywhere changes
// nothing; draws that break the per-draw rules are refused and named while
// the others are merged.

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "domain/LotteryKind.h"
#include "draws/DrawStore.h"
#include "draws/PublicSources.h"
#include "draws/SourceRead.h"

namespace stellix {

struct DrawUpdateSettings {
  std::string hongKongAddress{kHongKongResultsAddress};  // the GraphQL service
  std::string macauBase{kMacauHistoryBase};              // history base addresses, + "/y/" + year
  std::string newMacauBase{kNewMacauHistoryBase};
  std::optional<std::chrono::year_month_day> from;  // read from this day (Macau: its year) whatever the file holds
  std::chrono::milliseconds pause = kSourcePause;
  int timeoutSeconds = kSourceTimeoutSeconds;
  std::optional<std::chrono::year_month_day> today;  // nothing: the local date
};

// The address the settings read a kind from.
const std::string& SourceAddress(const DrawUpdateSettings& settings, LotteryKind kind);

// The draws before the newest one the file holds that every update reads
// again, so that a draw the source corrected is corrected here too.
inline constexpr int kRereadDays = 92;

// The first day an update asks the source for; nothing for the whole
// history (no draw in the file and no `from`).
std::optional<std::chrono::year_month_day> UpdateStart(LotteryKind kind,
                                                       std::optional<std::chrono::year_month_day> newestDraw,
                                                       std::optional<std::chrono::year_month_day> from,
                                                       std::chrono::year_month_day today);

struct DrawUpdateReport {
  LotteryKind kind = LotteryKind::HongKong;
  std::vector<DrawChange> changes;  // what the merge added and changed, as the store reports it
  std::size_t added = 0;
  std::size_t changed = 0;
  std::vector<std::string> refused;  // "2025134：号码 50 不在 1–49 之内"
  std::string newest;                // the newest period the file holds afterwards; "" when none
  int requests = 0;                  // requests sent to the source
  std::string source;                // the address read
  std::string failure;               // why nothing was changed; "" when the source answered
  bool failed() const { return !failure.empty(); }
};

DrawUpdateReport UpdateDrawFile(DrawStore& store, LotteryKind kind, const DrawUpdateSettings& settings,
                                std::stop_token stop = {}, const SourceProgressSink& progress = {});

}  // namespace stellix

#pragma once
// Where each kind's draws come from when the program keeps them current: the
// name shown beside the draws and the default address read. Every place
// that shows a kind's draws names their source from this table.

#include <array>
#include <string_view>

#include "domain/LotteryKind.h"
#include "draws/HongKongResults.h"
#include "draws/MacauHistory.h"

namespace stellix {

struct PublicSource {
  LotteryKind kind;
  std::string_view name;     // "官方数据": the operator's results; "社区数据": a community page
  std::string_view address;  // the default address: the GraphQL service, or the history base address
};

inline constexpr std::array<PublicSource, 3> kPublicSources = {{
    {LotteryKind::HongKong, "官方数据", kHongKongResultsAddress},
    {LotteryKind::Macau, "社区数据", kMacauHistoryBase},
    {LotteryKind::NewMacau, "社区数据", kNewMacauHistoryBase},
}};

constexpr const PublicSource& PublicSourceOf(LotteryKind kind) {
  for (const PublicSource& source : kPublicSources) {
    if (source.kind == kind) return source;
  }
  return kPublicSources[0];
}

}  // namespace stellix

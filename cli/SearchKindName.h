#pragma once
// The search kinds as stellix-cli names them in options and JSON fields:
// special, zodiac, head, tail, colour.

#include <string>
#include <string_view>

#include "cli/CommandRegistry.h"
#include "search/SearchKind.h"

namespace stellix::cli {

inline constexpr std::string_view kSearchKindNames[] = {"special", "zodiac", "head", "tail", "colour"};

inline std::string_view SearchKindName(SearchKind kind) {
  return kSearchKindNames[static_cast<std::size_t>(kind)];
}

// UsageError for any other name.
inline SearchKind SearchKindFromName(std::string_view name) {
  for (SearchKind kind : kSearchKinds) {
    if (SearchKindName(kind) == name) return kind;
  }
  throw UsageError("unknown kind \"" + std::string(name) + "\": use special, zodiac, head, tail or colour");
}

}  // namespace stellix::cli

#pragma once
// The prediction kinds as stellix-cli names them in options and JSON fields:
// special, zodiac, head, tail, colour (from the one table of kind names).

#include <string>
#include <string_view>

#include "cli/CommandRegistry.h"
#include "domain/PredictKind.h"

namespace stellix::cli {

inline std::string_view SearchKindName(PredictKind kind) { return PredictKindCommandName(kind); }

// UsageError for any other name.
inline PredictKind SearchKindFromName(std::string_view name) {
  if (const auto kind = PredictKindFromCommandName(name)) return *kind;
  throw UsageError("unknown kind \"" + std::string(name) + "\": use special, zodiac, head, tail or colour");
}

}  // namespace stellix::cli

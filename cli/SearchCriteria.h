#pragma once
// The options that say what a formula is verified and judged with, shared by
// the commands that verify or search formulas: --kind and --count for each,
// and --periods, --min, --hit-run and --miss-run for the two that run the
// search (search, walk-forward).

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "domain/PredictKind.h"
#include "search/SearchSettings.h"

namespace stellix::cli {

struct SearchCriteriaOptions {
  std::string kind = "special";
  std::optional<int> count;
  int periods = 20;
  double minimum = 70;
  std::optional<int> hitRun;
  std::optional<int> missRun;
};

// Adds --kind and --count.
void AddKindOptions(CLI::App& command, std::string& kind, std::optional<int>& count);

// Adds --kind, --count, --periods (described by periodsHelp), --min,
// --hit-run and --miss-run (the two run limits exclude each other).
void AddSearchCriteriaOptions(CLI::App& command, SearchCriteriaOptions& options, const std::string& periodsHelp);

// The reference count given, or the kind's default count.
inline int ReferenceCountOr(const std::optional<int>& count, PredictKind kind) {
  return count ? *count : DefaultReferenceCount(kind);
}

// The search settings the options stand for, as the search page holds them
// once they are typed into it. UsageError for an unknown kind.
SearchSettingsValues SearchSettingsValuesOf(const SearchCriteriaOptions& options);

}  // namespace stellix::cli

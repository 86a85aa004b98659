#pragma once
// The two draw files the tests read. The sample file lives in the repository
// (tests/data, made by make-draws.py) and is always there; the real Hong Kong
// results live in the shared data folder beside the project and may be
// missing, in which case the tests that need them skip and say so. No test
// falls back from one to the other.

#include <filesystem>
#include <string>
#include <utility>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "support/DrawBuilders.h"

namespace stellix::test {

// 468 made-up Hong Kong style draws from 2023001 to 2025155, newest first.
inline std::string SampleDrawFile() { return std::string(STELLIX_REPO_TEST_DATA_DIR) + "/hk-draws-sample.csv"; }

inline std::string RealDrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

inline bool HaveRealDraws() { return std::filesystem::exists(RealDrawFile()); }

// The message of a test skipped for want of the real draws.
inline std::string NoRealDrawsMessage() {
  return "the real draw file " + RealDrawFile() + " is missing; this test needs the real data folder";
}

// The draws of a draw file as the loader leaves them, decorated with the
// tables of their years for the given today.
inline DrawSnapshot LoadDrawFile(const std::string& path, AttributeBuilder::TodayFn today) {
  return HistoryOf(ReadDrawCsvFile(path), std::move(today));
}

}  // namespace stellix::test

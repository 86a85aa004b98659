#pragma once
// Draw histories for the plan tests: small hand-made ones and the real Hong
// Kong results.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"

namespace stellix::test {

inline CivilDate MidJune2024() { return {2024, 6, 15}; }

// Draws given newest first as (period, "n1,...,n7").
inline DrawSnapshot MakeDraws(const std::vector<std::pair<std::string, std::string>>& draws) {
  DrawHistory history(MidJune2024);
  for (const auto& [period, numbers] : draws) history.AppendDraw(period, numbers);
  return history.Snapshot();
}

// `count` draws of 2024 ending with period 2024<last>, newest first; the
// numbers rotate through 1..49 so that neighbouring draws differ.
inline DrawSnapshot MakeDrawRun(int count, int last = 80) {
  std::vector<std::pair<std::string, std::string>> draws;
  for (int i = 0; i < count; ++i) {
    std::string numbers;
    for (int n = 0; n < 7; ++n) numbers += (n ? "," : "") + std::to_string((i * 7 + n * 3) % 49 + 1);
    char period[16];
    std::snprintf(period, sizeof period, "2024%03d", last - i);
    draws.emplace_back(period, numbers);
  }
  return MakeDraws(draws);
}

inline std::string RealDrawsPath() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

// The real Hong Kong draws as the loader leaves them, or null when the data
// folder is missing.
inline DrawSnapshot RealHongKongDraws(DrawHistory* into = nullptr) {
  if (!std::filesystem::exists(RealDrawsPath())) return nullptr;
  DrawHistory local(MidJune2024);
  DrawHistory& history = into ? *into : local;
  AppendDraws(history, ReadDrawCsvFile(RealDrawsPath()));
  return history.Snapshot();
}

}  // namespace stellix::test

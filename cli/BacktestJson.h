#pragma once
// The back-test figures as the backtest and walk-forward commands write
// them: accuracies as the search writes them, chance levels as "%.6g"
// texts, null where nothing was verified.

#include <nlohmann/json.hpp>

#include <optional>

#include "search/FormulaVerification.h"
#include "stats/Backtest.h"
#include "text/NumberText.h"

namespace stellix::cli {

inline nlohmann::ordered_json AccuracyJson(const std::optional<float>& accuracy) {
  return accuracy ? nlohmann::ordered_json(AccuracyText(*accuracy)) : nlohmann::ordered_json(nullptr);
}

inline nlohmann::ordered_json FigureJson(const std::optional<double>& figure) {
  return figure ? nlohmann::ordered_json(FigureText(*figure)) : nlohmann::ordered_json(nullptr);
}

}  // namespace stellix::cli

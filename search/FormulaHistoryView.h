#pragma once
// FormulaHistoryView: how one formula would have fared period by period,
// verified exactly as the formula search verifies it, with the text the
// history box (显示编辑框) shows: one line per period (the oldest target
// first), an empty line, the summary line, an empty line and the 下期号码
// line, lines ended by CR LF and no line break at the very end.
//
// The summary line names the accuracy's chance level and p-value beside it
// ("当前准确率：77.78%（机会水平 40.82%，p 0.031）"), so a high accuracy is
// never shown without what luck alone would give.
//
// With fewer than three periods nothing is verified and the accuracy is
// undefined; the summary then reads "当前准确率：无" rather than a figure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "formula/PredictFromDraw.h"
#include "search/ChanceTally.h"
#include "search/SearchSettings.h"

namespace stellix {

// One row of the verification list (验证列表框).
struct HistoryRow {
  std::string period;      // 期号: the target draw's period
  std::string actual;      // 特码: the target's actual value for the kind
  std::string prediction;  // 参考方案
  bool hit = false;        // 验证: "√" or "×"
};

struct FormulaHistory {
  std::vector<HistoryRow> rows;  // as the list holds them: the newest target first
  int hits = 0;
  int misses = 0;
  std::optional<float> accuracy;  // nothing when no period was verified
  ChanceFigures chance;           // the accuracy against luck over the same periods
  std::string next;               // 下期号码
  std::string text;               // the text of 显示编辑框
};

// The summary line shows the accuracy as "%.6g" followed by "%", or this
// text alone when it is undefined.
inline constexpr std::string_view kUndefinedAccuracyText = "无";

// periods: P as the period count gives it (clamped to the draws held).
FormulaHistory BuildFormulaHistory(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                   PredictKind kind, int count, int periods);

// The rebuild the window runs: the selected kind, its count and the period
// count read from the search settings exactly as a search candidate reads
// them, so that for unchanged settings the view shows the accuracy and the
// next prediction the search listed. A period count above the number of
// draws is rewritten to it first (`period` tells, for the window to show).
FormulaHistory RebuildFormulaHistory(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                     SearchSettings& settings, PeriodCount* period = nullptr);

}  // namespace stellix

#pragma once
// The chart texts of the plan verification: what the chart shows for one row
// of the verification grid, read from the row's hidden predictions column.

#include <optional>
#include <string>
#include <string_view>

#include "plans/PlanVerification.h"

namespace stellix {

// The chart for one grid row. The prediction texts are present only when
// the row's column 7 splits into at least six fields; otherwise only the
// period label changes.
struct PlanChartTexts {
  std::string specialNumbers;  // 特码号透明标签: P1 as it is
  std::string headsAndTails;   // 两头透明标签: "参考头： " P3 "\r\n参考尾： " P4
  std::string zodiacs123;      // 肖1透明标签: z1 " " z2 " " z3
  std::string zodiac4;         // 肖2透明标签
  std::string zodiac5;         // 肖3透明标签
  std::string wave1;           // 波1透明标签: w1 + "波"
  std::string wave2;           // 波2透明标签: w2 + "波"
  RgbColour wave1Colour;       // green for 绿, red for 红, blue otherwise
  RgbColour wave2Colour;
  std::string drawLabel;  // 开奖号透明标签: the draw the row predicts from
  friend bool operator==(const PlanChartTexts&, const PlanChartTexts&) = default;
};

struct PlanChart {
  std::string periodLabel;  // 期号透明标签: "第 " + period + " 期"
  std::optional<PlanChartTexts> texts;
};

// gridRow is 1-based as in the grid: 1 the prediction row, 2.. the verified
// rows. Nothing for a row the verification does not have.
std::optional<PlanChart> ShowPlanRow(const PlanVerification& verification, int gridRow);

// The plan's accuracy against luck, for the status line under the chart:
// "方案验证：对 12 期，错 7 期，准确率 63.16%（机会水平 70.12%，p 0.9）", or
// "方案验证：没有可验证的期数" when no row was verified.
std::string PlanAccuracyText(const PlanVerification& verification);

// The period label of the prediction row: the last three characters of the
// newest draw's period, plus one, at least three digits ("071" -> "072",
// "999" -> "1000").
std::string NextPeriodNumber(std::string_view newestPeriod);

}  // namespace stellix

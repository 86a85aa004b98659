#include "plans/PlanText.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

TEST(PlanText, BuildsAndParsesTheFiveFields) {
  const PlanFormulas formulas = {"A+B", "C*2", "", "G-1", "7"};
  EXPECT_EQ(BuildPlanText(formulas), "|A+B|C*2||G-1|7");
  EXPECT_EQ(ParsePlanText("|A+B|C*2||G-1|7"), formulas);
  // A formula holding "|" splits into more fields; the first five are used.
  EXPECT_EQ(ParsePlanText("|1|2|3|4|5|6"), (PlanFormulas{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(PlanName(1), "方案1");
  EXPECT_EQ(PlanName(10), "方案10");
}

}  // namespace
}  // namespace stellix
